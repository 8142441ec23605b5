# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for winnow2-cli.
# The commands and each command's options are read from the program's own help, so the
# completion knows every option the installed program takes.

_winnow2_cli_commands() {
    "$1" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

_winnow2_cli_options() {
    "$1" help "$2" 2>/dev/null | grep -oE '^  -[^ ]+(, --[^ ]+)?' | tr -d ',' | tr ' ' '\n' |
        grep -E '^-'
}

# The choices the help gives an option's value: "--type {a,b,c}" or "--format a|b" in the
# usage, or a "TYPE: a, b, c" note under it. Nothing when the value is free (a file, a number).
_winnow2_cli_choices() {
    local help
    help=$("$1" help "$2" 2>/dev/null)
    local listed
    listed=$(grep -oE -- "$3 (\\{[^}]*\\}|[a-z0-9-]+(\\|[a-z0-9-]+)+)" <<<"$help" | head -n 1 |
        cut -d' ' -f2 | tr -d '{}')
    if [[ -n $listed ]]; then
        tr ',|' '\n\n' <<<"$listed"
        return
    fi
    local placeholder
    placeholder=$(grep -oE -- "$3 [A-Z]+" <<<"$help" | head -n 1 | cut -d' ' -f2)
    [[ -n $placeholder ]] &&
        sed -n "s/^$placeholder: //p" <<<"$help" | grep -E '^[a-z0-9-]+(, [a-z0-9-]+)+$' |
        tr ',' '\n' | tr -d ' '
}

# The subcommands of screen, as its help lists them ("screen run: ...").
_winnow2_cli_screen_subcommands() {
    "$1" help screen 2>/dev/null | sed -n 's/^screen \([a-z][a-z-]*\): .*/\1/p'
}

_winnow2_cli() {
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi
    local program=${words[0]}

    # The command is the first word after the program that is not -q or --quiet.
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        -q | --quiet) ;;
        *)
            command=${words[i]}
            break
            ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version --quiet -q' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$(_winnow2_cli_commands "$program") help" -- "$cur"))
        fi
        return
    fi
    if [[ $command == help ]]; then
        ((cword == i + 1)) &&
            COMPREPLY=($(compgen -W "$(_winnow2_cli_commands "$program")" -- "$cur"))
        return
    fi

    # screen takes a subcommand first, then screen files.
    if [[ $command == screen ]]; then
        if ((cword == i + 1)); then
            COMPREPLY=($(compgen -W "$(_winnow2_cli_screen_subcommands "$program")" -- "$cur"))
            return
        fi
        if [[ $cur != -* && $prev != -* ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -X '!*.wscreen' -- "$cur") $(compgen -d -- "$cur"))
            return
        fi
    fi

    # The value of an option: one of its choices, else a file name.
    if [[ $prev == -* ]]; then
        local choices
        choices=$(_winnow2_cli_choices "$program" "$command" "$prev")
        if [[ -n $choices ]]; then
            COMPREPLY=($(compgen -W "$choices" -- "$cur"))
            return
        fi
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_winnow2_cli_options "$program" "$command")" -- "$cur"))
        return
    fi
    # Operands are worksheet files and data directories.
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
}

complete -F _winnow2_cli winnow2-cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/HtmlReport.h"

#include "graphs/MarkupText.h"
#include "report/ReportCharts.h"

#include <string_view>

namespace winnow {

namespace {

// Builds a report as one HTML string, with the style sheet, the script and the charts' SVG written
// into the page itself. htmlReport writes the head and then the sections in reading order; the
// append helpers add to the same string and close the sections and lists they open. Values from
// the report are escaped by text or isolated on their way in, while the charts' SVG, the style
// sheet and the script go in as they are. The script finds the table by the id, data-type and
// data-ranked that appendTable writes, and the style sheet relies on its class names, so these
// must be changed together.
constexpr std::string_view Styles = R"(
:root{color-scheme:light;--ink:#212121;--muted:#5f6368;--rule:#dadce0;--pick:#eef4fb;--accent:#1f5f9f}
*{box-sizing:border-box}
body{margin:0 auto;max-width:1100px;padding:1rem;font:15px/1.45 "DejaVu Sans","Liberation Sans",Arial,sans-serif;color:var(--ink);background:#fff}
h1{font-size:1.6rem;margin:.2rem 0 .4rem}
h2{font-size:1.2rem;margin:1.6rem 0 .6rem;padding-bottom:.2rem;border-bottom:2px solid var(--rule)}
p.description{margin:.2rem 0 1rem;color:var(--muted)}
dl.facts{display:grid;grid-template-columns:max-content 1fr;gap:.2rem 1rem;margin:0}
dl.facts dt{color:var(--muted)}
dl.facts dd{margin:0;overflow-wrap:anywhere}
pre.steps{background:#f6f8fa;border:1px solid var(--rule);padding:.6rem;overflow-x:auto;white-space:pre-wrap;overflow-wrap:anywhere;font-size:.85rem}
.table-wrap{overflow-x:auto;border:1px solid var(--rule);max-height:80vh}
table{border-collapse:collapse;font-size:.85rem;width:max-content;min-width:100%}
p.table-note{color:var(--muted);font-size:.85rem;margin:.3rem 0}
caption.hidden{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}
th,td{padding:.25rem .5rem;border-bottom:1px solid var(--rule);text-align:left;white-space:nowrap;max-width:28rem;overflow:hidden;text-overflow:ellipsis}
thead th{position:sticky;top:0;background:#f1f3f4;z-index:1}
th button{all:unset;cursor:pointer;font-weight:bold}
th button:focus-visible{outline:2px solid var(--accent)}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
td{unicode-bidi:plaintext;font-variant-numeric:tabular-nums}
tr.p{background:var(--pick)}
tr.i td{font-style:italic}
figure{margin:0 0 1.2rem;break-inside:avoid}
figure svg{display:block;max-width:100%;height:auto;border:1px solid var(--rule)}
figcaption{font-size:.85rem;color:var(--muted);margin-top:.3rem}
.charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,520px),1fr));gap:1rem}
ul.changes{padding-left:1.2rem}
.notes{color:var(--muted);font-size:.85rem}
footer{margin-top:2rem;color:var(--muted);font-size:.8rem}
@media (max-width:600px){body{padding:.5rem;font-size:14px}dl.facts{grid-template-columns:1fr}dl.facts dd{margin-bottom:.4rem}}
@media print{
 body{max-width:none;padding:0;font-size:10pt}
 section{break-before:page}
 section:first-of-type{break-before:auto}
 .table-wrap{overflow:visible;max-height:none;border:0}
 table{width:100%;font-size:7.5pt}
 thead{display:table-header-group}
 thead th{position:static}
 tr{break-inside:avoid}
 th,td{white-space:normal;max-width:none}
 th button{cursor:auto}
 th[aria-sort] button::after{content:""}
 .charts{display:block}
 figure svg{border:0}
}
)";

// Sorts the table by a click on a heading: numbers by value, texts in the reader's
// language order, empty cells and cells without a number last; a second click reverses. The rows
// are complete without it.
constexpr std::string_view Script = R"(
(function(){
"use strict";
var table=document.getElementById("result-table");
if(!table)return;
var body=table.tBodies[0];
function key(row,col,numeric){
 var cell=row.cells[col];
 var t=cell?cell.textContent:"";
 if(!numeric)return t===""?null:t;
 var v=parseFloat(t);return isNaN(v)?null:v;
}
function sortBy(th){
 var col=th.cellIndex,numeric=th.getAttribute("data-type")==="number";
 var ascending=th.getAttribute("aria-sort")!=="ascending";
 var heads=table.tHead.rows[0].cells;
 for(var i=0;i<heads.length;i++)heads[i].removeAttribute("aria-sort");
 th.setAttribute("aria-sort",ascending?"ascending":"descending");
 var rows=Array.prototype.slice.call(body.rows);
 var collator=new Intl.Collator(undefined,{numeric:true,sensitivity:"base"});
 rows.sort(function(a,b){
  var x=key(a,col,numeric),y=key(b,col,numeric);
  if(x===null||y===null)return (x===null)-(y===null);
  var c=numeric?(x<y?-1:x>y?1:0):collator.compare(x,y);
  return ascending?c:-c;
 });
 var fragment=document.createDocumentFragment();
 rows.forEach(function(r){fragment.appendChild(r);});
 body.appendChild(fragment);
}
Array.prototype.forEach.call(table.tHead.rows[0].cells,function(th){
 var button=th.querySelector("button");
 if(button)button.addEventListener("click",function(){sortBy(th);});
});
if(location.search.indexOf("selftest")<0)return;
var errors=[];
window.addEventListener("error",function(e){errors.push(String(e.message));});
window.addEventListener("load",function(){
 var result={charts:0,drawn:0,sorted:false,errors:errors};
 Array.prototype.forEach.call(document.querySelectorAll("figure svg"),function(svg){
  result.charts++;
  var box=svg.getBoundingClientRect();
  if(box.width>0&&box.height>0&&svg.querySelectorAll("line,rect,text").length>3)result.drawn++;
 });
 var th=table.querySelector("th[data-ranked]")||table.querySelector("th[data-type=number]");
 if(th){
  th.querySelector("button").click();
  var col=th.cellIndex,values=[];
  Array.prototype.forEach.call(body.rows,function(r){var v=parseFloat(r.cells[col].textContent);if(!isNaN(v))values.push(v);});
  result.sorted=values.length>1&&values.every(function(v,i){return i===0||values[i-1]<=v;})&&th.getAttribute("aria-sort")==="ascending";
  result.firstRow=body.rows[0].cells[0].textContent;
 }
 document.body.setAttribute("data-selftest",JSON.stringify(result));
});
})();
)";

// Used where the surrounding element sets the direction or where markup is not possible; isolated
// is for values that stand next to other words.
std::string text(std::string_view value) {
    return escapedMarkup(value);
}

// A text from the data, in an element of its own direction.
std::string isolated(std::string_view value) {
    // The element keeps a right-to-left name from reordering what follows it, such as the count in
    // " (3 runs in a row)". The tags are added after escaping, so they remain markup while any in
    // the value turn into plain characters.
    return "<bdi>" + escapedMarkup(value) + "</bdi>";
}

// An empty value drops the term as well, so callers can pass optional facts without testing them
// first.
void appendFact(std::string &html, std::string_view term, std::string_view value) {
    if (value.empty())
        return;
    html += "<dt>";
    html += text(term);
    html += "</dt><dd>";
    html += isolated(value);
    html += "</dd>\n";
}

void appendHeader(std::string &html, const Report &report) {
    html += "<header>\n<h1>" + isolated(report.name) + "</h1>\n";
    // The description is a paragraph of its own, so dir="auto" on it does the work that a bdi
    // element does inside a line.
    if (!report.description.empty())
        html += "<p class=\"description\" dir=\"auto\">" + text(report.description) + "</p>\n";
    html += "</header>\n";
    html += "<section id=\"screen\">\n<h2>" + text(sectionHeading(ReportSection::Screen)) +
            "</h2>\n<dl class=\"facts\">\n";
    appendFact(html, "As of", report.asOf);
    appendFact(html, "Ran", report.ranAt);
    appendFact(html, "Program", report.programVersion);
    appendFact(html, "Source", report.source);
    // A count is never an empty text, so a report without issues still shows "Issues 0".
    appendFact(html, "Issues", std::to_string(report.data.issueCount));
    appendFact(html, "First record", report.data.firstDate);
    appendFact(html, "Last record", report.data.lastDate);
    appendFact(html, "Fingerprint", report.data.fingerprint);
    appendFact(html, "Taken from", report.data.basis);
    html += "</dl>\n</section>\n";
}

// The section and its heading are written even without steps. Steps and note are independent of
// each other: either, both or neither may appear.
void appendSteps(std::string &html, const Report &report) {
    html += "<section id=\"steps\">\n<h2>" + text(sectionHeading(ReportSection::Steps)) + "</h2>\n";
    if (!report.steps.empty()) {
        // Line breaks count inside pre, so the newline after each step is what puts the next one
        // on its own line.
        html += "<pre class=\"steps\"><code>";
        for (const std::string &step : report.steps)
            html += text(step) + "\n";
        html += "</code></pre>\n";
    }
    if (!report.stepsNote.empty())
        html += "<p>" + text(report.stepsNote) + "</p>\n";
    html += "</section>\n";
}

// The rule that sets the table's numeric columns flush right.
std::string numericColumnStyle(const ReportTable &table) {
    std::string selectors;
    for (std::size_t column = 0; column < table.numeric.size(); ++column) {
        if (!table.numeric[column])
            continue;
        selectors += selectors.empty() ? "" : ",";
        // nth-child counts from 1 and the first cell of a row is its row heading, so column 0 is
        // child 2. With columns 0 and 2 numeric, the selectors name children 2 and 4.
        selectors += "#result-table td:nth-child(" + std::to_string(column + 2) + ")";
    }
    // Without numeric columns there is no rule at all, since a block without a selector is not
    // valid CSS.
    return selectors.empty() ? std::string() : selectors + "{text-align:right}\n";
}

// The table is most of a large report's bytes: its cells are written without end tags (which
// HTML does not need there) and without attributes; the numeric columns are set right by the
// style sheet, and every cell takes its direction from its own text.
void appendTable(std::string &html, const Report &report) {
    const ReportTable &table = report.table;
    html +=
        "<section id=\"result\">\n<h2>" + text(sectionHeading(ReportSection::Result)) + "</h2>\n";
    // The note stands above the table, not in it, so that it stays in view on a narrow
    // screen while the table scrolls sideways.
    html += "<p class=\"table-note\">" + std::to_string(table.rows.size()) + " rows in rank order";
    if (!report.rankedHeading.empty())
        html += ", ranked by " + isolated(report.rankedHeading);
    // This sentence depends on the picks list, but the shading comes from each row's own pick
    // flag, so the two have to agree for the note to be true.
    html += report.picks.empty() ? "." : "; the picks are shaded.";
    if (!table.directoryPrefix.empty())
        html +=
            " The files of the Directory column are in " + isolated(table.directoryPrefix) + ".";
    html += "</p>\n<div class=\"table-wrap\">\n<table id=\"result-table\">\n"
            "<caption class=\"hidden\">The result in rank order</caption>\n"
            "<thead><tr><th scope=\"col\" "
            "data-type=\"number\"><button type=\"button\">Row</button></th>";
    // Column i of the headings belongs to entry i of numeric, which is read without a bounds
    // check, so numeric must be at least as long as headings. The "Row" heading written above is
    // in neither list.
    for (std::size_t column = 0; column < table.headings.size(); ++column) {
        html += "<th scope=\"col\"";
        // The script sorts a column by value only with this mark; other columns are compared as
        // texts.
        if (table.numeric[column])
            html += " data-type=\"number\"";
        // The ranked column is recognised by its heading text alone. Should two columns share that
        // heading, both are marked and the script's self-test takes the first.
        if (!report.rankedHeading.empty() && table.headings[column] == report.rankedHeading)
            html += " data-ranked=\"\"";
        // The button makes the heading reachable by keyboard, and the script attaches its click
        // handler to it; a heading without one would not sort.
        html += "><button type=\"button\">" + isolated(table.headings[column]) + "</button></th>";
    }
    // The script reads the first row of the table's head and its first body only, so there must be
    // one heading row and one tbody.
    html += "</tr></thead>\n<tbody>\n";
    for (const ReportRow &row : table.rows) {
        // A row gets at most one class, and the pick wins: a row that is both pick and index is
        // shaded but not set in italics.
        html += row.pick ? "<tr class=\"p\">" : row.index ? "<tr class=\"i\">" : "<tr>";
        html += "<td>" + text(row.heading);
        // Cells must come in the order of the headings, because sorting and right alignment both
        // go by position alone.
        for (const std::string &cell : row.cells)
            html += "<td>" + text(cell);
        html += '\n';
    }
    html += "</tbody>\n</table>\n</div>\n</section>\n";
}

// An empty list leaves an empty grid; a caller that wants a message instead has to test for that
// first.
void appendCharts(std::string &html, const std::vector<ReportChart> &charts) {
    html += "<div class=\"charts\">\n";
    for (const ReportChart &chart : charts) {
        html += "<figure>\n";
        // The chart is markup already, so escaping it here would show its tags as text.
        html += inlineSvgChart(chart);
        html +=
            "<figcaption dir=\"auto\">" + text(chart.description) + "</figcaption>\n</figure>\n";
    }
    html += "</div>\n";
}

// Writes one group of changes under a heading with its size, such as "Kept (3)". withStreak is a
// choice of the caller, because only some groups show how many runs in a row an issue has been
// there.
void appendChangeList(std::string &html, std::string_view heading,
                      const std::vector<ReportChange> &changes, bool withStreak) {
    html += "<h3>" + text(heading) + " (" + std::to_string(changes.size()) + ")</h3>\n";
    // An empty group keeps its heading with "(0)" and says "None.", so the reader can tell
    // "nothing changed" from "not recorded".
    if (changes.empty()) {
        html += "<p>None.</p>\n";
        return;
    }
    html += "<ul class=\"changes\">\n";
    for (const ReportChange &change : changes) {
        html += "<li>" + isolated(change.symbol);
        // The name is left out when it only repeats the symbol, which avoids entries such as "ABC
        // - ABC".
        if (!change.name.empty() && change.name != change.symbol)
            html += " - " + isolated(change.name);
        if (withStreak)
            html += " (" + std::to_string(change.streak) + " runs in a row)";
        html += "</li>\n";
    }
    html += "</ul>\n";
}

} // namespace

// Puts the page together from top to bottom. The first five sections are written for every report,
// even when they have little to show; the changes and the sweep appear only when the report
// carries them.
std::string htmlReport(const Report &report) {
    std::string html;
    // An estimate that saves repeated regrowth, not a limit. 500 rows and 10 pick charts reserve
    // 65,536 + 128,000 + 200,000 = 393,536 bytes, and the string still grows if the page needs
    // more.
    html.reserve(std::size_t{64} * 1024 + report.table.rows.size() * 256 +
                 report.pickCharts.size() * 20000);
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"generator\" content=\"" +
            text(report.programVersion) + "\">\n<title>" + text(report.name);
    // A title holds plain text only, so the values here go through text: the bdi tags that
    // isolated adds would be shown as characters.
    if (!report.asOf.empty())
        html += " - " + text(report.asOf);
    html += "</title>\n<style>";
    html += Styles;
    // The fixed rules align all cells left, but the table's id in these selectors outranks them,
    // so the numeric columns end up flush right.
    html += numericColumnStyle(report.table);
    html += "</style>\n</head>\n<body>\n";
    appendHeader(html, report);
    appendSteps(html, report);
    appendTable(html, report);

    html += "<section id=\"picks\">\n<h2>" + text(sectionHeading(ReportSection::Picks)) + "</h2>\n";
    // The note takes the place of the charts: when it is set, pick charts are not drawn even if
    // there are some. The standard sentence appears only when both are missing.
    if (!report.picksNote.empty())
        html += "<p>" + text(report.picksNote) + "</p>\n";
    else if (report.pickCharts.empty())
        html += "<p>No pick has a chart.</p>\n";
    else
        appendCharts(html, report.pickCharts);
    html += "</section>\n";

    html += "<section id=\"overview\">\n<h2>" + text(sectionHeading(ReportSection::Overview)) +
            "</h2>\n";
    // There is no substitute text here, so a report without overview charts shows just the
    // heading, an empty grid and any notes.
    appendCharts(html, report.overviewCharts);
    if (!report.notes.empty()) {
        html += "<ul class=\"notes\">\n";
        for (const std::string &note : report.notes)
            html += "<li dir=\"auto\">" + text(note) + "</li>\n";
        html += "</ul>\n";
    }
    html += "</section>\n";

    // Without a journal the whole section is left out, heading included. A journal with empty
    // groups still gets the section, with three headings that say "None."
    if (report.journal) {
        const ReportJournal &journal = *report.journal;
        html += "<section id=\"changes\">\n<h2>" + text(sectionHeading(ReportSection::Changes)) +
                "</h2>\n";
        if (!journal.previousRun.empty())
            html += "<p>Previous run: " + isolated(journal.previousRun) + "</p>\n";
        appendChangeList(html, "New", journal.added, false);
        // Only the kept issues show a streak; for the new and dropped ones the flag is false and
        // their streak value is ignored.
        appendChangeList(html, "Kept", journal.kept, true);
        appendChangeList(html, "Dropped", journal.dropped, false);
        html += "</section>\n";
    }

    // The sweep is optional in the same way as the journal. Its warning, if any, stands below the
    // summary it qualifies.
    if (report.sweep) {
        html +=
            "<section id=\"sweep\">\n<h2>" + text(sectionHeading(ReportSection::Sweep)) + "</h2>\n";
        appendCharts(html, report.sweep->charts);
        html += "<ul class=\"summary\">\n";
        for (const std::string &line : report.sweep->summary)
            html += "<li>" + text(line) + "</li>\n";
        html += "</ul>\n";
        if (!report.sweep->warning.empty())
            html += "<p class=\"notes\">" + text(report.sweep->warning) + "</p>\n";
        html += "</section>\n";
    }

    // The version is always named, while the time is added only when known, so the sentence reads
    // well either way.
    html += "<footer>Made by " + text(report.programVersion);
    if (!report.ranAt.empty())
        html += " on " + text(report.ranAt);
    html += ".</footer>\n<script>";
    // The script looks for the table as soon as it is parsed and gives up if there is none, so it
    // has to stand after the table. It goes in unescaped because browsers do not decode entities
    // inside a script element: an escaped "&&" or "<" would break it.
    html += Script;
    html += "</script>\n</body>\n</html>\n";
    return html;
}

} // namespace winnow

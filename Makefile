# SPDX-License-Identifier: GPL-3.0-or-later
# Winnow2: set-up, build, run and test. Every target installs what is missing first.
SHELL := /bin/bash
BUILD ?= build/release
SANITIZE_BUILD ?= build/sanitize
TSAN_BUILD ?= build/tsan
FUZZ_BUILD ?= build/fuzz
PACKAGE_BUILD ?= build/package
BENCH_BUILD ?= build/bench
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
DEMO_DIR ?= demo

PACKAGES := cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgl-dev googletest libgtest-dev libgmock-dev libfast-float-dev \
            libbenchmark-dev clang libclang-rt-14-dev xvfb xauth \
            dpkg-dev lintian desktop-file-utils appstream clang-format clang-tidy \
            libixion-dev libboost-dev libxlsxwriter-dev zlib1g-dev python3-openpyxl \
            libtomlplusplus-dev libsqlite3-dev libcairo2-dev libpango1.0-dev \
            chromium tidy poppler-utils
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test bench bench-build sanitize tsan fuzz demo clean format \
        format-check tidy tidy-size check-paths check-design check-licence package \
        install release

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINNOW_WERROR=ON

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@[ -d $(DEMO_DIR) ] || $(BUILD)/src/cli/winnow2-cli demo $(DEMO_DIR)

run: build demo
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  cd $(DEMO_DIR) && ../$(BUILD)/src/gui/winnow2; \
	else \
	  echo "No display found: running the command-line demo instead."; \
	  ./scripts/cli-demo.sh $(BUILD)/src/cli/winnow2-cli $(DEMO_DIR); \
	fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Builds the benchmarks without running them (CI keeps them building).
bench-build: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DWINNOW_WERROR=ON \
	  -DWINNOW_BUILD_BENCH=ON -DWINNOW_BUILD_TESTS=OFF -DWINNOW_BUILD_GUI=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)

bench: bench-build
	@for b in $(BENCH_BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWINNOW_WERROR=ON \
	  -DWINNOW_SANITIZE=address,undefined
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The engine and screening tests under ThreadSanitizer: the rows of a run are computed on
# worker threads. Only those two test programs are built, to keep it cheap.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINNOW_WERROR=ON \
	  -DWINNOW_SANITIZE=thread -DWINNOW_BUILD_GUI=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_core_engine test_core_screening
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ./tests/test_core_engine && \
	  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ./tests/test_core_screening

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DWINNOW_WERROR=ON -DWINNOW_BUILD_FUZZ=ON -DWINNOW_BUILD_TESTS=OFF -DWINNOW_BUILD_GUI=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/run-fuzzers.sh $(FUZZ_BUILD)/fuzz $(FUZZ_SECONDS)

# The Debian package winnow2_<version>_amd64.deb, from a release build of its own with
# Debian's hardening flags.
package: deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DWINNOW_WERROR=OFF \
	  -DWINNOW_BUILD_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package
	@ls $(PACKAGE_BUILD)/winnow2_*_amd64.deb

# A release from its tag: TAG=vX.Y.Z make release writes the source tarball (git archive of
# the tag), the Debian package built from it and their SHA-256 checksums into
# build/release-X.Y.Z/. See scripts/release.sh and CONTRIBUTING.md.
release: deps
	@[ -n "$(TAG)" ] || { echo "usage: TAG=vX.Y.Z make release"; exit 2; }
	./scripts/release.sh $(TAG)

# Installs the release build under PREFIX (and DESTDIR when given), then tells the desktop
# about the new menu entry, icon and worksheet file type.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)
	@if [ -z "$(DESTDIR)" ]; then \
	  update-mime-database $(PREFIX)/share/mime 2>/dev/null || true; \
	  update-desktop-database $(PREFIX)/share/applications 2>/dev/null || true; \
	  gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor 2>/dev/null || true; \
	fi

format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when a C++ file is not as clang-format would write it.
format-check: deps
	@if ! out=$$(clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h') 2>&1); then \
	  grep -oE '^[^:]+:[0-9]+:[0-9]+: error:' <<<"$$out" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'; \
	  echo "Run make format."; exit 1; \
	fi; echo "Every C++ file is formatted."

# clang-tidy with the project's .clang-tidy over every source file of src/, in parallel, on
# the compile commands of the release build. Any finding fails.
tidy: build
	@git ls-files -z 'src/*.cpp' | xargs -0 -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet \
	  --warnings-as-errors='*' --extra-arg=-Wno-unknown-warning-option 2>&1 | \
	  grep -vE '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$$'; \
	  status=$${PIPESTATUS[1]}; [ "$$status" = 0 ] && echo "clang-tidy finds nothing."; exit $$status

# The functions of src/ longer or more complex than the thresholds in .clang-tidy, one a
# line, sorted by file; fails while there are any.
tidy-size: build
	@git ls-files -z 'src/*.cpp' | xargs -0 -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet \
	  --checks='-*,readability-function-size,readability-function-cognitive-complexity' \
	  --extra-arg=-Wno-unknown-warning-option 2>/dev/null | \
	  grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: function ' | sed "s|^$(CURDIR)/||" | sort -u | \
	  tee /dev/stderr | wc -l | { read count; [ "$$count" = 0 ] && echo "Every function is within the thresholds." && exit 0; \
	  echo "$$count findings over the thresholds."; exit 1; }

# Fails when a file of the repository refers to a path outside it.
check-paths:
	@./scripts/check-paths.sh

# Fails, naming them, when source files, scripts or CMake files lack their licence line.
check-licence:
	@./scripts/check-spdx-headers.sh

# Fails when the design page, the README or the contributor guide names an identifier the
# code does not have.
check-design:
	@./scripts/check-design-names.sh

clean:
	rm -rf build

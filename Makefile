# The README's commands. Each one installs what it needs first.
.PHONY: run test bench screenshot build build-test clean build-fuzz fuzz fuzz-test deb windows

RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
WINDOWS_DIR := build/windows
FUZZ_SECONDS ?= 300
JOBS := $(shell nproc 2>/dev/null || echo 2)

build:
	@scripts/setup-debian.sh run
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	@scripts/run.sh $(RELEASE_DIR)/horaweld

# The pictures in docs/ come from the program built with a clock that reports itself synchronised, then not; the
# tray icon's under an XEmbed tray.
screenshot: build
	@cmake --build $(RELEASE_DIR) --target horaweld_shot -j $(JOBS)
	@scripts/screenshot.sh $(RELEASE_DIR)/horaweld_shot docs/strip.png docs/timetable.png docs/strip-unsynced.png \
	  docs/calibrate.png docs/timetable-alerts.png
	@scripts/screenshot-seethrough.sh $(RELEASE_DIR)/horaweld_shot docs/strip-seethrough.png
	@scripts/screenshot-tray.sh $(RELEASE_DIR)/horaweld_shot docs/strip-countdown.png docs/tray-tooltip.png

build-test:
	@scripts/setup-debian.sh test
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHORAWELD_TESTS=ON -DHORAWELD_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

# The end-to-end scripts drive the optimised program, as users get it.
test: build build-test
	@cmake -S . -B $(TEST_DIR) -DHORAWELD_E2E_PROGRAM=$(CURDIR)/$(RELEASE_DIR)/horaweld >/dev/null
	@cd $(TEST_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-test
	@$(MAKE) --no-print-directory test-windows

# The Windows program under Wine, after the Linux tests: the main project built for Windows with its tests
# (tests/wine/CMakeLists.txt) against the Qt for Windows in the machine's cache (built the first time), each test
# program a ctest test in a Wine prefix and on an X server the run makes for itself; then horaweld.exe (make windows)
# end to end on a virtual X server with openbox (the test set-up's).
WINDOWS_TEST_DIR := build/windows-test
.PHONY: test-windows
test-windows:
	@scripts/setup-debian.sh test
	@scripts/setup-debian.sh windows
	@tests/wine/build-tests.sh $(WINDOWS_TEST_DIR) $(JOBS)
	@tests/wine/run-tests.sh $(WINDOWS_TEST_DIR) -j $(JOBS)
	@$(MAKE) --no-print-directory windows
	@timeout -k 10 900 tests/e2e/e2e_windows.sh build/windows/horaweld.exe tests/e2e

bench:
	@scripts/setup-debian.sh bench
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORAWELD_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@bench/run.sh $(BENCH_DIR)

# The settings engine under libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer): only the engine's
# library and the fuzz target are built.
build-fuzz:
	@scripts/setup-debian.sh fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORAWELD_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz_profile -j $(JOBS)

# make fuzz FUZZ_SECONDS=3600: new inputs are kept in build/fuzz/corpus for the next run.
fuzz: build-fuzz
	@tests/fuzz/run.sh $(FUZZ_DIR)/tests/fuzz/fuzz_profile $(FUZZ_SECONDS) tests/fuzz/corpus $(FUZZ_DIR)/corpus

# One minute on the seeds kept in the repository, working on a temporary copy.
fuzz-test: build-fuzz
	@tests/fuzz/run.sh $(FUZZ_DIR)/tests/fuzz/fuzz_profile 60 tests/fuzz/corpus

clean:
	rm -rf build

# A soak of the optimised program: the timetable and the weekday popup opened and closed for SOAK_SECONDS (600).
.PHONY: soak
soak: build
	@bench/soak.sh $(RELEASE_DIR)/horaweld

# The optimised program as a folder of the user's own, with a launcher; see README.md.
.PHONY: install
PREFIX ?= $(HOME)/.local/opt/horaweld
install: build
	@scripts/setup-debian.sh install
	@scripts/install.sh $(RELEASE_DIR)/horaweld "$(PREFIX)"

# A Debian package for every user of the machine, built with Debian's tools in a clean copy under build/deb/;
# the .deb and lintian's report go into build/.
deb:
	@scripts/setup-debian.sh deb
	@scripts/build-deb.sh $(JOBS)

# The Windows program, cross-built: build/windows/horaweld.exe (static, needs only Windows' own DLLs) and the
# archive users unzip, build/windows/Horaweld-<version>-windows-x64.zip. Qt for Windows is built from Debian's
# qt6-base source once per machine, into ~/.cache/horaweld/ (scripts/build-qt-windows.sh prints where).
windows:
	@scripts/setup-debian.sh windows
	@qt=$$(scripts/build-qt-windows.sh) && \
	  cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DHORAWELD_QT_PREFIX="$$qt" \
	    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)

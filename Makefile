# make run:  installs what is missing, builds and starts the program.
# make test: installs what is missing, builds and runs every test, the Windows build's under Wine too.
# make demo: a race day driven on the real main window without a screen.
# make windows: the Windows installer and zip, cross-built here.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
WINDOWS_DIR ?= build-windows
# make test fuzzes each reader briefly, two at a time; make fuzz for as long as it is given.
FUZZ_SECONDS ?= 5
NINJA_JOBS ?= $(shell nproc)
# Each target built as units of up to 16 files (make UNITY=OFF for one file at a time).
UNITY ?= ON
UNITY_FLAGS = -DCMAKE_UNITY_BUILD=$(UNITY) -DCMAKE_UNITY_BUILD_BATCH_SIZE=16

.PHONY: run test demo fuzz deps configure build sanitize-configure sanitize-build package bench clean \
	windows windows-configure windows-test
DEMO_DIR ?= demo-output

deps:
	@scripts/install-deps

# Built as the package ships it: optimised, without debug information, which the package strips anyway
# and which costs a third of the build's time (cmake -DCMAKE_BUILD_TYPE=Debug for stepping through).
configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(UNITY_FLAGS) > /dev/null

build: configure
	@scripts/timed "build" cmake --build $(BUILD_DIR) -j $(NINJA_JOBS)

# Every test twice, the second time under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzzers for a bounded time; then the Windows build's tests under Wine and its installer on a screen of
# its own.
test: build sanitize-build
	@cd $(BUILD_DIR) && $(CURDIR)/scripts/timed "tests" ctest --output-on-failure -j $(NINJA_JOBS)
	@cd $(SANITIZE_DIR) && $(CURDIR)/scripts/timed "tests under the sanitizers" ctest --output-on-failure -j $(NINJA_JOBS)
	@scripts/timed "fuzzing" scripts/fuzz $(SANITIZE_DIR) $(FUZZ_SECONDS)
	@scripts/timed "Windows build and its tests under Wine" $(MAKE) --no-print-directory windows-test

sanitize-configure:
	@scripts/install-deps --sanitizers
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ $(UNITY_FLAGS) \
		-DCMAKE_CXX_FLAGS_RELEASE="-O0 -gline-tables-only -DNDEBUG" \
		-DHARMONA_SANITIZE=ON -DHARMONA_FUZZ=ON > /dev/null

sanitize-build: sanitize-configure
	@scripts/timed "sanitized build" cmake --build $(SANITIZE_DIR) -j $(NINJA_JOBS)

# Longer fuzzing by hand: make fuzz FUZZ_SECONDS=3600
fuzz: FUZZ_SECONDS = 600
fuzz: sanitize-build
	@scripts/fuzz $(SANITIZE_DIR) $(FUZZ_SECONDS)

# Builds the program alone (no test targets) and starts it.
run: configure
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "make run: no display here, so the demonstration runs instead (make demo)."; \
		cmake --build $(BUILD_DIR) -j $(NINJA_JOBS) --target harmona_demo && \
		$(BUILD_DIR)/harmona_demo examples/horses.csv $(DEMO_DIR); \
	else \
		cmake --build $(BUILD_DIR) -j $(NINJA_JOBS) --target harmona && \
		$(BUILD_DIR)/harmona; \
	fi

# A Debian package of the program: apt install ./build/harmona_<version>_<arch>.deb
package: build
	@cd $(BUILD_DIR) && cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD_DIR)/harmona_*.deb

# A race day on the real main window without a screen: both table files and pictures of the window; the
# pictures the README shows are taken into docs/.
demo: build
	@$(BUILD_DIR)/harmona_demo examples/horses.csv $(DEMO_DIR)
	@cp $(DEMO_DIR)/race-card-window.png $(DEMO_DIR)/results-window.png $(DEMO_DIR)/paste-window.png \
		$(DEMO_DIR)/day-window.png docs/

# Performance figures, each as a ratio against a baseline measured in the same run (not a test).
bench: configure
	@scripts/install-deps --bench
	@cmake --build $(BUILD_DIR) -j $(NINJA_JOBS) --target bench_programs
	@scripts/bench $(BUILD_DIR)

# The Windows build: the bundle of libraries (scripts/windows-deps), the native build's icon maker, and the
# cross build, optimised as the installed program is.
windows-configure: configure
	@scripts/install-deps --windows
	@scripts/windows-deps $(WINDOWS_DIR)/deps
	@cmake --build $(BUILD_DIR) -j $(NINJA_JOBS) --target harmona_make_icons
	@cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(UNITY_FLAGS) \
		-DCMAKE_TOOLCHAIN_FILE=$(abspath $(WINDOWS_DIR))/deps/harmona-windows-deps/share/mingw-w64-qt.cmake \
		-DHARMONA_MAKE_ICONS=$(abspath $(BUILD_DIR))/harmona_make_icons > /dev/null

# build-windows/harmona-<version>-setup.exe and build-windows/harmona-<version>-windows.zip
windows: windows-configure
	@cmake --build $(WINDOWS_DIR) -j $(NINJA_JOBS) --target windows_packages
	@ls $(WINDOWS_DIR)/harmona-*-setup.exe $(WINDOWS_DIR)/harmona-*-windows.zip

# The Windows tests alone: the core and window tests and the demonstration cross-built (only those and the
# program, without sanitizers) and run under Wine, against the Linux build's demonstration; then the
# installer, the installed program and the uninstaller on an X server of their own, against the Linux
# program for the same keys.
windows-test: windows-configure
	@cmake --build $(WINDOWS_DIR) -j $(NINJA_JOBS) --target core_tests window_tests harmona_demo windows_packages
	@cmake --build $(BUILD_DIR) -j $(NINJA_JOBS) --target harmona harmona_demo harmona_grab_x_window
	@tests/windows/run-wine-tests $(WINDOWS_DIR) $(BUILD_DIR)
	@tests/windows/check-installer $(WINDOWS_DIR) $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(DEMO_DIR) $(WINDOWS_DIR)

# make run:  installs what is missing, builds and starts the program.
# make test: installs what is missing, builds and runs every test.
BUILD_DIR ?= build
NINJA_JOBS ?= $(shell nproc)

.PHONY: run test deps build clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD_DIR) -j $(NINJA_JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "make run: no display here (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session." >&2; \
		exit 1; \
	fi
	@$(BUILD_DIR)/harmona

clean:
	rm -rf $(BUILD_DIR)

# make run:  installs what is missing, builds and starts the program.
# make test: installs what is missing, builds and runs every test.
# make demo: a race day driven on the real main window without a screen.
BUILD_DIR ?= build
NINJA_JOBS ?= $(shell nproc)

.PHONY: run test demo deps build clean
DEMO_DIR ?= demo-output

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD_DIR) -j $(NINJA_JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "make run: no display here, so the demonstration runs instead (make demo)."; \
		$(BUILD_DIR)/harmona_demo examples/horses.csv $(DEMO_DIR); \
	else \
		$(BUILD_DIR)/harmona; \
	fi

# A race day on the real main window without a screen: both table files and pictures of the window.
demo: build
	@$(BUILD_DIR)/harmona_demo examples/horses.csv $(DEMO_DIR)

clean:
	rm -rf $(BUILD_DIR)

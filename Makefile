# Front door: every target sets itself up (packages, configure, build) before it acts.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
SAMPLE := samples/KYB261219.txt
PREFIX ?= $(HOME)/.local

.PHONY: all deps configure build window run test install uninstall bench fuzz fuzz-build sanitize clean format

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null; fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# What the window and scripts/run-sample need: the program and the two modules it loads (its
# dependencies), after the check of the folders' order; no test, benchmark or fuzz program.
window: configure
	@cmake --build $(BUILD) -j $(JOBS) --target check_layers kebario

run: window
	@scripts/run-sample $(BUILD)/src/cli/kebario $(SAMPLE)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The program, its menu entry, icon, guide and manual page under PREFIX (default ~/.local).
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what the last `make install` put in place (CMake lists it in install_manifest.txt)
# and the folders it made, once they are empty.
uninstall:
	@scripts/uninstall $(BUILD)

bench: build
	@scripts/bench $(BUILD)

# libFuzzer needs clang; the fuzz build lives in its own tree.
fuzz-build: deps
	@if [ ! -f build-fuzz/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEBARIO_FUZZ=ON >/dev/null; fi
	@cmake --build build-fuzz -j $(JOBS)

fuzz: fuzz-build
	@scripts/fuzz build-fuzz $${FUZZ_SECONDS:-20}

sanitize: deps
	@if [ ! -f build-asan/build.ninja ]; then \
	  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKEBARIO_SANITIZE=ON >/dev/null; fi
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-fuzz build-asan

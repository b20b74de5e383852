# Entry points for people: `make demo` and `make test` do all the set-up on a fresh Debian 12 machine.
PRESET_DIR := build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps deps-win32 build demo test format-check test-default test-asan test-win32 bench bench-compare clean

all: build

deps:
	@bash scripts/setup-deps.sh

deps-win32:
	@bash scripts/setup-deps.sh --win32

build: deps
	cmake --preset default $(CMAKE_ARGS)
	cmake --build --preset default -j $(JOBS)

demo: build
	@bash scripts/demo.sh $(PRESET_DIR)/default

test: deps format-check test-default test-asan test-win32

format-check: deps
	@bash scripts/format-check.sh

test-default:
	cmake --preset default $(CMAKE_ARGS)
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-asan:
	cmake --preset asan $(CMAKE_ARGS)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The 32-bit Windows DLL, cross-built; its tests and the bundled examples run under Wine, the
# examples' outputs compared with the Linux tqs's.
test-win32: deps-win32
	cmake --preset win32 $(CMAKE_ARGS)
	cmake --build --preset win32 -j $(JOBS)
	cmake --preset default $(CMAKE_ARGS)
	cmake --build --preset default -j $(JOBS) --target tqs
	bash scripts/test-win32.sh $(PRESET_DIR)/win32 $(PRESET_DIR)/default $(JOBS)

bench: build
	$(PRESET_DIR)/default/bin/tqs_bench

# Whole runs against the bare parse of their inputs on large generated boards (about 2 GB under
# BENCH_BOARDS, generated on first use), then a transition rerun on that disk against one on a RAM
# disk; not part of `make test`. Every output of a run is synced to its disk, which on a slow disk
# outweighs the rest: BENCH_BOARDS=/dev/shm/tqs-boards measures the computation alone.
# BENCH_ARGS passes options on: --threads 1,8 --parts 1000,4000 --runs 5 (at least 5) --no-large,
# --disk DIR (the rerun on a copy in a disk directory, when the boards are on a RAM disk).
BENCH_BOARDS ?= $(PRESET_DIR)/bench-boards
BENCH_ARGS ?=
bench-compare: build
	$(PRESET_DIR)/default/bin/tqs_bench_compare --boards $(BENCH_BOARDS) $(BENCH_ARGS)

# Every reader's fuzzer for FUZZ_TIME seconds, from the seeds in fuzz/corpus (clang + libFuzzer).
fuzz: deps
	cmake --preset fuzz $(CMAKE_ARGS)
	cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh $(PRESET_DIR)/fuzz $(FUZZ_TIME)

clean:
	rm -rf $(PRESET_DIR)

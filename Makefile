# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
ARGS ?=

.PHONY: play test bench deps configure build clean format

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/rideduzu $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.05; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

# Wraps CMake. `make run` and `make test` install what is missing first.
JOBS   ?= $(shell nproc)
CMAKE  ?= cmake
PREFIX ?= /usr/local

.PHONY: all build run test test-normal test-asan deps clean

all: build

deps:
	@sh scripts/deps.sh

build: deps
	@$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@$(CMAKE) --build build -j $(JOBS)

run: build
	./build/tarven

# The whole suite twice: the normal build, then with ASan and UBSan.
test: test-normal test-asan

test-normal: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVEN_SANITIZE=ON >/dev/null
	@$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan

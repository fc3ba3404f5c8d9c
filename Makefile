# Wraps CMake. `make run` and `make test` install what is missing first.
JOBS   ?= $(shell nproc)
CMAKE  ?= cmake
PREFIX ?= /usr/local

.PHONY: all configure build run test test-normal test-asan deps clean install package screenshots fuzz bench

all: build

deps:
	@sh scripts/deps.sh

configure: deps
	@$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@$(CMAKE) --build build -j $(JOBS)

# Builds only the program, so it starts without waiting for the tests.
run: configure
	@$(CMAKE) --build build -j $(JOBS) --target tarven
	@./build/tarven

# The whole suite twice: the normal build, then with ASan and UBSan.
test: test-normal test-asan

test-normal: build
	cd build && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVEN_SANITIZE=ON >/dev/null
	@$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS, starting from the seed corpus; new
# inputs go to build-fuzz/corpus/, crashes to build-fuzz/ (add them to
# fuzz/corpus/<target>/ once fixed, so the tests replay them).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := text_answer number_answer key_decoding program
fuzz:
	@sh scripts/deps.sh --fuzz
	@CC=clang CXX=clang++ $(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTARVEN_FUZZ=ON -DTARVEN_TESTS=OFF >/dev/null
	@$(CMAKE) --build build-fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build-fuzz/corpus/$$t; \
		echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
		(cd build-fuzz && ./fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=1024 \
			-timeout=5 -print_final_stats=1 corpus/$$t ../fuzz/corpus/$$t) >build-fuzz/$$t.log 2>&1; \
		status=$$?; grep -E '^Done|ERROR|SUMMARY' build-fuzz/$$t.log; \
		[ $$status -eq 0 ] || { echo "fuzz_$$t failed: see build-fuzz/$$t.log"; exit 1; }; \
	done

# The five measured figures (start-up, output, cost of a key, memory, the
# tune) against their references; rewrites the table in bench/README.md.
bench:
	@sh scripts/deps.sh --bench
	@$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEN_TESTS=OFF >/dev/null
	@$(CMAKE) --build build-bench -j $(JOBS) --target tarven
	@$(CMAKE) -S bench -B build-bench-tools -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@$(CMAKE) --build build-bench-tools -j $(JOBS)
	sh bench/run.sh build-bench/tarven build-bench-tools --update

# The program into $(PREFIX)/bin, the manual into $(PREFIX)/share/man/man1,
# both below $(DESTDIR) when it is set (for staging).
install: build
	DESTDIR=$(DESTDIR) $(CMAKE) --install build --prefix $(PREFIX)

# A Debian package of the normal build, in build/.
package:
	@sh scripts/deps.sh --package
	@$(MAKE) --no-print-directory build
	cd build && cpack -G DEB

# The README's pictures of the screens, made from the program itself.
screenshots: build
	@$(CMAKE) --build build --target tarven_screenshot >/dev/null
	sh scripts/screenshots.sh build

clean:
	rm -rf build build-asan build-fuzz

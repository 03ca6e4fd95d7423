# Zephalux: the two commands a user needs are `make run` and `make test`.
# Missing tools and libraries are installed with apt-get when run as root;
# otherwise the build stops with one line naming the packages to install.

MAKEFLAGS += --no-print-directory

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: all build run test release-check bench fuzz deps clean install uninstall compare-screens web web-test browser-driver

# Where `make install` puts the program and its manual page, and `make
# uninstall` takes exactly those two files away again.
PREFIX ?= /usr/local
DESTDIR ?=
BINDIR = $(DESTDIR)$(PREFIX)/bin
MAN1DIR = $(DESTDIR)$(PREFIX)/share/man/man1

all: build

deps:
	@./scripts/ensure-deps.sh

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS) --target zephalux

run: build
	@./build/zephalux

test: deps web
	@cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZX_SANITIZE=ON -DZX_TESTS=ON >/dev/null
	@cmake --build build-test -j $(JOBS)
	@$(MAKE) --no-print-directory browser-driver DRIVER_DIR=build-test/browser
	@cd build-test && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test
	@$(MAKE) --no-print-directory release-check
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=30

# The page: build-web/index.html with the program as WebAssembly in
# zephalux.js, built by Debian's emscripten (whose emcc finds its own
# JavaScript modules through NODE_PATH). It runs from a file:// address or
# any static web server.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
web:
	@ZX_NEED_WEB=1 ./scripts/ensure-deps.sh
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web/.cmake -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=OFF \
		-DZX_WEB_OUTPUT="$(CURDIR)/build-web" >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build build-web/.cmake -j $(JOBS)
	@echo "the page: build-web/index.html"

# The unit tests of the folders the page runs, compiled by emscripten (with
# the page itself, warnings as errors) and run in node: the same digits,
# bits and screens as the g++ build gives.
web-test: web
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web-test -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=ON \
		-DZX_WEB_OUTPUT="$(CURDIR)/build-web-test/page" >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build build-web-test -j $(JOBS)
	@cd build-web-test && ctest --output-on-failure -j $(JOBS)

# Headless Chromium and the puppeteer-core of tests/web/package-lock.json in
# DRIVER_DIR, installed again only when the lock file changes.
DRIVER_DIR ?= build-test/browser
browser-driver:
	@ZX_NEED_BROWSER=1 ./scripts/ensure-deps.sh
	@mkdir -p $(DRIVER_DIR)
	@if ! cmp -s tests/web/package-lock.json $(DRIVER_DIR)/package-lock.json || [ ! -d $(DRIVER_DIR)/node_modules ]; then \
		cp tests/web/package.json tests/web/package-lock.json $(DRIVER_DIR)/ && \
		(cd $(DRIVER_DIR) && npm ci --no-audit --no-fund --loglevel=error >/dev/null) || \
		{ echo "npm could not install the browser driver (puppeteer-core)" >&2; exit 1; }; \
	fi

# The program as users get it (the static Release build, which the test build
# is not) through some of the same runs in tmux and through a pipe.
RELEASE_RUNS = startup conversion locale plain_text
release-check: build
	@for run in $(RELEASE_RUNS); do \
		log=$$(bash tests/e2e/$${run}_test.sh "$(CURDIR)/build/zephalux" 2>&1) || \
			{ printf '%s\n' "$$log"; echo "release program: the $$run run failed"; exit 1; }; \
	done; echo "release program: $(RELEASE_RUNS) runs passed"

# The benchmarks, then the real program in a pseudo-terminal beside GNU units
# (installed as a peer to measure against), then the page in headless
# Chromium.
bench: deps
	@ZX_NEED_BENCH=1 ./scripts/ensure-deps.sh
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=OFF -DZX_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target zx_bench zx_session_bench zephalux
	@./build-bench/zx_bench
	@./build-bench/zx_session_bench ./build-bench/zephalux
	@$(MAKE) --no-print-directory web browser-driver DRIVER_DIR=build-bench/browser
	@node bench/web/page_bench.cjs build-web build-bench/browser/node_modules

# The whole program under libFuzzer for FUZZ_SECONDS (clang, ASan, UBSan).
# New inputs go to build-fuzz/corpus; the seed sessions stay in tests/fuzz/corpus.
# A finding (crash, hang, leak, abort) stops the run with a failure and its
# input in build-fuzz/artifacts; `make test` ends with a 30-second run.
fuzz:
	@ZX_NEED_FUZZ=1 ./scripts/ensure-deps.sh
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_FUZZ=ON -DZX_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target zx_fuzz
	@mkdir -p build-fuzz/corpus build-fuzz/artifacts
	@./build-fuzz/zx_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
		-dict=tests/fuzz/zephalux.dict -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
		build-fuzz/corpus tests/fuzz/corpus

# Every screen of the revision BASE (main unless given) and of this tree at
# every wait for a key, over the fuzzer's seed sessions and SESSIONS made-up
# ones: any difference fails and is shown.
compare-screens: deps
	@JOBS=$(JOBS) ./tests/screens/compare_screens.sh $(or $(BASE),main)

# The Release build, unless PROGRAM names a program built elsewhere.
ifeq ($(origin PROGRAM),undefined)
PROGRAM := build/zephalux
install: build
endif

install:
	install -d "$(BINDIR)" "$(MAN1DIR)"
	install -m 755 "$(PROGRAM)" "$(BINDIR)/zephalux"
	install -m 644 man/zephalux.1 "$(MAN1DIR)/zephalux.1"

uninstall:
	rm -f "$(BINDIR)/zephalux" "$(MAN1DIR)/zephalux.1"

clean:
	rm -rf build build-test build-bench build-fuzz build-web build-web-test

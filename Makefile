# Zephalux: the two commands a user needs are `make run` and `make test`.
# Each target first makes sure the packages it needs are there
# (scripts/ensure-deps.sh TARGET): as root it installs the missing ones with
# apt-get; otherwise it stops with one line naming them.
#
# The compiler and flags are make's usual CXX, CXXFLAGS, CPPFLAGS and
# LDFLAGS (`make build CXX=clang++`); a build folder configured with others
# is configured afresh.

MAKEFLAGS += --no-print-directory

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++

# The release program (static), and the test build (with the sanitizers).
BUILD_DIR ?= build
TEST_DIR ?= build-test

# Where `make install` puts the program and its manual page, and `make
# uninstall` takes exactly those two files away again.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build run test unit test-unit test-release test-deb test-fuzz test-web bench fuzz deb compare-screens compare-bytes compare-shown check-shown web browser-driver clean install uninstall

all: build

# $(call configure,FOLDER,CMAKE-ARGUMENTS) with the compiler and flags given.
configure = CXX='$(CXX)' CXXFLAGS='$(CXXFLAGS)' CPPFLAGS='$(CPPFLAGS)' LDFLAGS='$(LDFLAGS)' \
	./scripts/configure.sh $(1) $(2)

build:
	@./scripts/ensure-deps.sh $(DEPS_CHECK) build
	@$(call configure,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=Release -DZX_STATIC=ON)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target zephalux

run: build
	@$(BUILD_DIR)/zephalux

# The stages of `make test`, in this order. Each is a make target that
# fails when one of its checks fails; it may count its checks (see
# scripts/run-stages.sh; scripts/check.sh runs one counted check), and a
# stage that counts nothing is one check. `make test` ends with one line
# adding up the checks of every stage.
# The test build: sanitizers on, every warning an error.
TEST_CONFIG = -DCMAKE_BUILD_TYPE=Debug -DZX_SANITIZE=ON -DZX_TESTS=ON -DZX_WERROR=ON
TEST_STAGES = test-unit test-web test-release test-deb test-fuzz
TEST_NEEDS = test web webtest browser fuzz deb

test:
	@./scripts/ensure-deps.sh $(TEST_NEEDS)
	@MAKE='$(MAKE)' ./scripts/run-stages.sh "make test" $(TEST_STAGES)

# The unit tests alone, without the end-to-end runs (CI runs them again with
# a second compiler: make unit CXX=clang++ TEST_DIR=build-clang).
unit:
	@./scripts/ensure-deps.sh unit
	@MAKE='$(MAKE)' ./scripts/run-stages.sh "make unit" test-unit CTEST_ARGS="-L unit" TEST_UNIT_NEEDS=

# Every test of the test build: unit tests, end-to-end runs in tmux and
# through pipes, the page in a browser, installing, the manual page. What
# they run besides the test build is made first (TEST_UNIT_NEEDS).
TEST_UNIT_NEEDS = web browser-driver
test-unit:
	@$(if $(TEST_UNIT_NEEDS),$(MAKE) $(TEST_UNIT_NEEDS) DRIVER_DIR=$(TEST_DIR)/browser)
	@$(call configure,$(TEST_DIR),$(TEST_CONFIG))
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 ./scripts/ctest-tally.sh $(TEST_DIR) -j $(JOBS) $(CTEST_ARGS)

# The page: build-web/index.html with the program as WebAssembly in
# zephalux.js, built by Debian's emscripten (whose emcc finds its own
# JavaScript modules through NODE_PATH). It runs from a file:// address or
# any static web server.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
web:
	@./scripts/ensure-deps.sh web
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web/.cmake -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=OFF \
		-DZX_WEB_OUTPUT="$(CURDIR)/build-web" >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build build-web/.cmake -j $(JOBS)
	@echo "the page: build-web/index.html"

# The unit tests of the folders the page runs, compiled by emscripten (with
# the page itself, warnings as errors) and run in node: the same digits,
# bits and screens as the g++ build gives.
test-web:
	@./scripts/ensure-deps.sh webtest
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web-test -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=ON -DZX_WERROR=ON \
		-DZX_WEB_OUTPUT="$(CURDIR)/build-web-test/page" >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build build-web-test -j $(JOBS)
	@./scripts/ctest-tally.sh build-web-test -j $(JOBS)

# Headless Chromium and the puppeteer-core of tests/web/package-lock.json in
# DRIVER_DIR, installed again only when the lock file changes.
DRIVER_DIR ?= build-test/browser
browser-driver:
	@./scripts/ensure-deps.sh browser
	@mkdir -p $(DRIVER_DIR)
	@if ! cmp -s tests/web/package-lock.json $(DRIVER_DIR)/package-lock.json || [ ! -d $(DRIVER_DIR)/node_modules ]; then \
		cp tests/web/package.json tests/web/package-lock.json $(DRIVER_DIR)/ && \
		(cd $(DRIVER_DIR) && npm ci --no-audit --no-fund --loglevel=error >/dev/null) || \
		{ echo "npm could not install the browser driver (puppeteer-core)" >&2; exit 1; }; \
	fi

# The program as users get it (the static Release build, which the test build
# is not) through some of the same runs in tmux and through a pipe, and its
# start-up's code first in its text.
RELEASE_RUNS = startup conversion locale plain_text
test-release: build
	@./scripts/ensure-deps.sh test
	@$(call configure,$(TEST_DIR),$(TEST_CONFIG))
	@cmake --build $(TEST_DIR) -j $(JOBS) --target script_forms_tests
	@status=0; for run in $(RELEASE_RUNS); do \
		./scripts/check.sh "release program, $$run" bash tests/e2e/$${run}_test.sh "$(abspath $(BUILD_DIR))/zephalux" || status=1; \
	done; \
	./scripts/check.sh "release program, script forms" \
		env ZX_SCRIPT_PROGRAM="$(abspath $(BUILD_DIR))/zephalux" $(TEST_DIR)/script_forms_tests || status=1; \
	./scripts/check.sh "release program, start-up code first" \
		bash tests/link/first_text_test.sh "$(BUILD_DIR)/zephalux" || status=1; \
	exit $$status

# The Debian package: lintian, its files, installing and removing it.
test-deb: deb
	@./scripts/check.sh "Debian package" bash tests/install/package_test.sh build-deb

test-fuzz:
	@./scripts/check.sh "fuzzing" $(MAKE) fuzz FUZZ_SECONDS=30

# The benchmarks, then the real program in a pseudo-terminal beside GNU units
# (installed as a peer to measure against), then the page in headless
# Chromium.
bench:
	@./scripts/ensure-deps.sh bench web browser
	@$(call configure,build-bench,-DCMAKE_BUILD_TYPE=Release -DZX_STATIC=ON -DZX_BENCH=ON)
	@cmake --build build-bench -j $(JOBS) --target zx_bench zx_session_bench zx_prompt_floor zephalux
	@./build-bench/zx_bench
	@./build-bench/zx_session_bench ./build-bench/zephalux
	@$(MAKE) --no-print-directory web browser-driver DRIVER_DIR=build-bench/browser
	@node bench/web/page_bench.cjs build-web build-bench/browser/node_modules

# The whole program under libFuzzer for FUZZ_SECONDS (clang, ASan, UBSan).
# New inputs go to build-fuzz/corpus; the seed sessions stay in tests/fuzz/corpus.
# A finding (crash, hang, leak, abort) stops the run with a failure and its
# input in build-fuzz/artifacts; libFuzzer's own report is in build-fuzz/fuzz.log.
fuzz:
	@./scripts/ensure-deps.sh fuzz
	@CXX=$(FUZZ_CXX) CXXFLAGS= CPPFLAGS= LDFLAGS= ./scripts/configure.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_FUZZ=ON
	@cmake --build build-fuzz -j $(JOBS) --target zx_fuzz
	@mkdir -p build-fuzz/corpus build-fuzz/artifacts
	@if ./build-fuzz/zx_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
		-dict=tests/fuzz/zephalux.dict -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
		build-fuzz/corpus tests/fuzz/corpus >build-fuzz/fuzz.log 2>&1; then \
		echo "fuzz: $$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' build-fuzz/fuzz.log | tail -n 1), no finding"; \
	else \
		grep -v '^"' build-fuzz/fuzz.log | tail -n 60; \
		echo "fuzz: a finding, its input in build-fuzz/artifacts (the whole report: build-fuzz/fuzz.log)"; exit 1; \
	fi

# The Debian package, zephalux_VERSION_ARCH.deb in build-deb/.
deb:
	@./scripts/ensure-deps.sh deb
	@./scripts/make-deb.sh build-deb $(JOBS)

# Every screen of the revision BASE (main unless given) and of this tree at
# every wait for a key, over the fuzzer's seed sessions and SESSIONS made-up
# ones: any difference fails and is shown.
compare-screens:
	@./scripts/ensure-deps.sh compare
	@JOBS=$(JOBS) ./tests/screens/compare_screens.sh $(or $(BASE),main)

# The bytes the terminal's painter sends for the same sessions, for a set of
# terminal descriptions, painting at every wait, at some, only after an
# Enter, and with typed characters one key at a time: any difference fails
# and is shown.
compare-bytes:
	@./scripts/ensure-deps.sh compare
	@JOBS=$(JOBS) ./tests/screens/compare_screens.sh --bytes $(or $(BASE),main)

# What a terminal emulator shows of those bytes after every update, for a
# change of the painter's bytes that means to show the same: any difference
# fails and is shown; the bytes of both builds are summed up.
compare-shown:
	@./scripts/ensure-deps.sh compare
	@JOBS=$(JOBS) ./tests/screens/compare_screens.sh --shown $(or $(BASE),main)

# Where a terminal emulator shows otherwise than the screen model, in this
# tree alone, over the same sessions: the first place for each session and
# terminal description.
check-shown:
	@./scripts/ensure-deps.sh compare
	@JOBS=$(JOBS) ./tests/screens/compare_screens.sh --model

# Copies what `make build` (or the build in BUILD_DIR) made; it builds only
# when nothing is built yet, and never installs packages.
install:
	@[ -x "$(BUILD_DIR)/zephalux" ] || $(MAKE) build DEPS_CHECK=--check
	@DESTDIR="$(DESTDIR)" cmake --install "$(BUILD_DIR)" --prefix "$(PREFIX)"

uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/zephalux" "$(DESTDIR)$(PREFIX)/share/man/man1/zephalux.1"

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) build-bench build-fuzz build-deb build-web build-web-test

# Set-up and build of the KESTR suite.  `make demo` builds and runs the suite
# on the sample data in samples/; `make test` builds and runs every test three
# times: built by g++, by g++ under the address and undefined-behaviour
# sanitizers, and by clang, then checks the sources with clang-tidy (`make
# tidy`); `make install PREFIX=DIR` installs the programs into DIR/bin;
# `make bench` measures the programs against the tools a user would pick
# instead (bench/README.md).

BUILD ?= build
BUILD_SAN ?= build-san
BUILD_CLANG ?= build-clang
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
PACKAGES := g++ clang clang-tidy clang-format cmake make libgtest-dev ghostscript libx11-dev libpng-dev hershey-fonts-data xvfb

# Warnings are errors when CI is set in the environment (CI runs `make test`
# with CI=true); `make test WERROR=ON` asks for the same by hand.  Every build
# folder is configured with the value, so switching it takes effect at once.
WERROR ?= $(if $(CI),ON,OFF)

# Only the programs' output, the test results and the compilers' messages
# are shown: no directory changes, no build progress lines.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
MAKEFLAGS += --no-print-directory
CONFIGURE = cmake -S . -DCMAKE_RULE_MESSAGES=OFF -DKESTR_WERROR=$(WERROR) > /dev/null
COMPILE = cmake --build $(1) -j $(JOBS) | { grep -v '^\[ *[0-9]*%\] Built target ' || true; }
CHECK = cd $(1) && ctest --output-on-failure --no-tests=error -j $(JOBS) | { grep -v '^ *Start  *[0-9]*: ' || true; }

.PHONY: all deps build demo test test-normal test-san test-clang tidy format format-check install bench bench-deps clean

all: build

# The Debian packages of the list given that are not installed: installed
# through apt-get when root, else named, and make stops.
INSTALL_MISSING = missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Please install these Debian packages first:$$missing"; exit 1; \
	  fi; \
	fi

deps:
	@$(call INSTALL_MISSING,$(PACKAGES))

build: deps
	@echo "== Building the suite in $(BUILD)/"
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@$(call COMPILE,$(BUILD))

demo: build
	@bash samples/demo.sh $(BUILD)

test-normal: build
	@echo "== Testing the build in $(BUILD)/"
	@$(call CHECK,$(BUILD))

test-san: deps
	@echo "== Building the suite with the sanitizers in $(BUILD_SAN)/"
	@$(CONFIGURE) -B $(BUILD_SAN) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug -DKESTR_SANITIZE=ON
	@$(call COMPILE,$(BUILD_SAN))
	@echo "== Testing the build in $(BUILD_SAN)/"
	@$(call CHECK,$(BUILD_SAN))

# The same build as in $(BUILD)/, made by clang.
test-clang: deps
	@echo "== Building the suite with clang in $(BUILD_CLANG)/"
	@$(CONFIGURE) -B $(BUILD_CLANG) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@$(call COMPILE,$(BUILD_CLANG))
	@echo "== Testing the build in $(BUILD_CLANG)/"
	@$(call CHECK,$(BUILD_CLANG))

# clang-tidy's checks (.clang-tidy) on every source that the clang build
# compiles (its compile_commands.json), JOBS at once; the tests' sources
# without the complexity check.  Each finding is shown once, and any finding
# fails the target.
TIDY_DIR = $(BUILD_CLANG)/tidy
TIDY_TESTS = ^(tests/|plotter/recorded/)|_test\.cpp$$
TIDY_ONE = f=$${0\#$$TIDY_SRC/}; out=$(TIDY_DIR)/$${f//\//%}; x=; \
  if [[ $$f =~ $(TIDY_TESTS) ]]; then x=--checks=-readability-function-cognitive-complexity; fi; \
  clang-tidy -p $(BUILD_CLANG) --quiet --warnings-as-errors="*" $$x "$$0" > "$$out" 2>&1 && rm -f "$$out"; exit 0

tidy: deps
	@echo "== Checking the sources with clang-tidy"
	@$(CONFIGURE) -B $(BUILD_CLANG) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@rm -rf $(TIDY_DIR) && mkdir -p $(TIDY_DIR)
	@export TIDY_SRC=$$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' $(BUILD_CLANG)/CMakeCache.txt); \
	grep -o '"file": "[^"]*"' $(BUILD_CLANG)/compile_commands.json | cut -d'"' -f4 | sort -u \
	  | xargs -P $(JOBS) -n 1 bash -c '$(TIDY_ONE)'; \
	if [ -n "$$(ls -A $(TIDY_DIR))" ]; then \
	  found=$$(cat $(TIDY_DIR)/* | grep -E ': (warning|error): ' | sed "s|^$$TIDY_SRC/||" | sort -u); \
	  if [ -n "$$found" ]; then echo "$$found"; else cat $(TIDY_DIR)/*; fi; \
	  echo "clang-tidy: findings in $$(ls $(TIDY_DIR) | wc -l) of the files checked"; exit 1; \
	fi

# The sources as .clang-format lays them out: `make format` rewrites them,
# `make format-check` names every file it would change and fails.
FORMAT_FILES := git ls-files '*.cpp' '*.hpp'
format:
	@$(FORMAT_FILES) | xargs clang-format -i

format-check:
	@echo "== Checking the layout of the sources with clang-format"
	@bad=$$($(FORMAT_FILES) | xargs -P $(JOBS) -n 16 clang-format --dry-run 2>&1 \
	  | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | cut -d: -f1 | sort -u); \
	if [ -n "$$bad" ]; then echo "$$bad"; echo "clang-format: these files need \`make format'"; exit 1; fi

test: format-check test-normal test-clang test-san tidy

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Benchmarks, run by hand only (never by the tests): bench/run.sh against a
# Release build in $(BUILD)-rel, after the peers it measures against are
# installed (via apt-get when root).
BENCH_PACKAGES := gnuplot-nox mawk ghostscript

bench-deps: deps
	@$(call INSTALL_MISSING,$(BENCH_PACKAGES))

bench: bench-deps
	@$(CONFIGURE) -B $(BUILD)-rel -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release
	@$(call COMPILE,$(BUILD)-rel)
	@bash bench/run.sh $(BUILD)-rel

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_CLANG) $(BUILD)-rel

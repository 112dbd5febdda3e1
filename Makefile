# Set-up and build of the KESTR suite.  `make demo` builds and runs the suite
# on the sample data in samples/; `make test` builds and runs every test three
# times: built by g++, by g++ under the address and undefined-behaviour
# sanitizers, and by clang, then runs each fuzz target (fuzz/) for a few
# seconds; `make fuzz` runs each fuzz target for FUZZ_SECONDS; `make install
# PREFIX=DIR` installs the programs into DIR/bin.

BUILD ?= build
BUILD_SAN ?= build-san
BUILD_CLANG ?= build-clang
BUILD_FUZZ ?= build-fuzz
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
PACKAGES := g++ clang libclang-rt-14-dev cmake make libgtest-dev ghostscript libx11-dev libpng-dev hershey-fonts-data xvfb

# The fuzz targets: seconds per target in `make fuzz` (FUZZ_TARGETS: only
# these) and in `make test`.
FUZZ_SECONDS ?= 120
FUZZ_TARGETS ?=
FUZZ_TEST_SECONDS ?= 3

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

.PHONY: all deps build demo test test-normal test-san test-clang test-fuzz fuzz-build fuzz install bench clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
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

# The fuzz targets, built by clang with libFuzzer and the sanitizers.
fuzz-build: deps
	@echo "== Building the fuzz targets with clang and libFuzzer in $(BUILD_FUZZ)/"
	@$(CONFIGURE) -B $(BUILD_FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTR_FUZZ=ON
	@$(call COMPILE,$(BUILD_FUZZ) --target fuzz_targets)

# Each target for a few seconds from a fixed seed: one that no longer
# builds, or that fails at once, fails the test; then the harness's check
# that it takes what it must as findings.
test-fuzz: fuzz-build
	@echo "== Running each fuzz target for $(FUZZ_TEST_SECONDS) s"
	@FUZZ_SEED=1 bash fuzz/run.sh $(BUILD_FUZZ) $(FUZZ_TEST_SECONDS)
	@bash fuzz/selfcheck.sh $(BUILD_FUZZ)

# By hand: each target for FUZZ_SECONDS, all at once (JOBS at most).
fuzz: fuzz-build
	@echo "== Fuzzing each target for $(FUZZ_SECONDS) s"
	@JOBS=$(JOBS) bash fuzz/run.sh $(BUILD_FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

test: test-normal test-clang test-san test-fuzz

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Benchmarks, run by hand only: every bench/*.sh, each given the build folder
# of a Release build.
bench: deps
	cmake -S . -B $(BUILD)-rel -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)-rel -j $(JOBS)
	@for f in bench/*.sh; do [ -e "$$f" ] || continue; echo "== $$f"; bash "$$f" $(BUILD)-rel || exit 1; done

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_CLANG) $(BUILD_FUZZ) $(BUILD)-rel

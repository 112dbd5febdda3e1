# Set-up and build of the KESTR suite.  `make demo` builds and runs the suite
# on the sample data in samples/; `make test` builds and runs every test,
# once normally and once under the address and undefined-behaviour sanitizers.

BUILD ?= build
BUILD_SAN ?= build-san
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
PACKAGES := g++ cmake make libgtest-dev ghostscript libx11-dev libpng-dev hershey-fonts-data xvfb

.PHONY: all deps build demo test test-normal test-san bench clean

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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	bash samples/demo.sh $(BUILD)

test-normal: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

test-san: deps
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DKESTR_SANITIZE=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure --no-tests=error -j $(JOBS)

test: test-normal test-san

# Benchmarks, run by hand only: every bench/*.sh, each given the build folder
# of a Release build.
bench: deps
	cmake -S . -B $(BUILD)-rel -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)-rel -j $(JOBS)
	@for f in bench/*.sh; do [ -e "$$f" ] || continue; echo "== $$f"; bash "$$f" $(BUILD)-rel || exit 1; done

clean:
	rm -rf $(BUILD) $(BUILD_SAN)

# The commands of the README: `make run`, `make test` and `make host-test`. All install what is
# missing, configure once and build incrementally.

JOBS ?= $(shell nproc)
# Tests that touch the clipboard or open windows get a virtual display when there is none.
CTEST := $(if $(DISPLAY),,xvfb-run -a) ctest --output-on-failure -j$(JOBS)
BUILD := build
SAN_BUILD := build-asan
TSAN_BUILD := build-tsan

.PHONY: run test host-test package package-test install deps deps-daw build build-sanitizers unit-asan unit-tsan format clean

deps:
	@scripts/install-deps.sh

deps-daw:
	@scripts/install-deps.sh --daw

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run-standalone.sh $(BUILD)

install: build
	@scripts/install-plugins.sh $(BUILD)

# Unit tests under AddressSanitizer + UndefinedBehaviorSanitizer (clang, which also builds the
# libFuzzer target), and under ThreadSanitizer. Only the code library and the tests are built there.
$(SAN_BUILD)/CMakeCache.txt: | deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTOLLVANE_PLUGIN_FORMATS=OFF -DTOLLVANE_BENCHMARKS=OFF -DTOLLVANE_FUZZERS=ON \
	    -DTOLLVANE_SANITIZERS=address,undefined

$(TSAN_BUILD)/CMakeCache.txt: | deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTOLLVANE_PLUGIN_FORMATS=OFF -DTOLLVANE_BENCHMARKS=OFF -DTOLLVANE_SANITIZERS=thread

unit-asan: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && $(CTEST)

unit-tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j$(JOBS)
	cd $(TSAN_BUILD) && $(CTEST)

test: build unit-asan unit-tsan
	cd $(BUILD) && $(CTEST) -LE 'daw|package'

# The plug-in in a real DAW (headless Ardour, installed by deps-daw): slower and a larger install,
# so kept apart from `make test`.
host-test: deps-daw build
	cd $(BUILD) && $(CTEST) -L daw

# The Debian package, build/tollvane-dav_<version>_<arch>.deb (CPack; see cmake/Package.cmake).
package: build
	cd $(BUILD) && cpack -G DEB

# The package's contents unpacked into a scratch folder and checked (with lintian); then, apart
# from the rest, installed for real with dpkg, found by Ardour and removed again (needs root).
package-test: deps-daw package
	cd $(BUILD) && $(CTEST) -L '^package$$'
	cd $(BUILD) && $(CTEST) -L '^package-install$$'

format:
	find source tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD)

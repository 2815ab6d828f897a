# make run      installs what is missing, builds and starts KORVANE
# make test     installs what is missing, builds and runs every test, then again under ASan+UBSan
# make install  installs the program, its menu entry, manual page and completion, and zephra for
#               other projects, under PREFIX (default /usr/local; through sudo when not writable)
# make deb      builds the Debian package korvane_<version>_<arch>.deb in this folder

# dpkg-dev and file make the Debian package (dpkg-shlibdeps); desktop-file-utils checks its
# menu entry.
PACKAGES := cmake make g++ pkg-config qtbase5-dev libqt5svg5-dev libjpeg62-turbo-dev libpng-dev \
            libboost-math-dev libhowardhinnant-date-dev libgtest-dev libgmock-dev libbenchmark-dev \
            fonts-dejavu-core clang-format clang libclang-rt-14-dev dpkg-dev file \
            desktop-file-utils
JOBS     ?= $(shell nproc)
BUILD    ?= build
ASAN     ?= build-asan
PREFIX   ?= /usr/local
# The sanitizer tree is built with clang: its UndefinedBehaviorSanitizer also checks pointer
# arithmetic that overflows and float-to-integer casts out of range, which gcc's does not.
ASAN_CXX ?= clang++

.PHONY: run test deps format-check build build-asan bench fuzz clean install deb

run: build
	cd $(BUILD) && ./korvane

test: format-check build build-asan
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j$(JOBS)

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=; else sudo=sudo; fi; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi

# Every tracked C++ source must match .clang-format.
format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF \
	      -DCMAKE_CXX_COMPILER=$(ASAN_CXX)
	cmake --build $(ASAN) -j$(JOBS)

install: build
	@if [ "$$(id -u)" = 0 ] || { mkdir -p "$(DESTDIR)$(PREFIX)" 2>/dev/null && [ -w "$(DESTDIR)$(PREFIX)" ]; }; \
	then sudo=; else sudo=sudo; fi; \
	$$sudo cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: build
	rm -f $(BUILD)/korvane_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/korvane_*.deb .

bench: build
	cd $(BUILD) && for b in bench/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "./$$b"; done

# libFuzzer (clang) on the CSV reader, then on the whole way from CSV text to an image;
# FUZZ_SECONDS=600 make fuzz runs each for longer
fuzz: deps
	fuzz/run_fuzz.sh $(or $(FUZZ_SECONDS),180)

clean:
	rm -rf $(BUILD) $(ASAN)
	rm -f korvane_*.deb

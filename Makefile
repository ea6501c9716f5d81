# Two entry points: `make run` and `make test`. Each installs what is missing, then builds.
# `make test CC=clang CXX=clang++ BUILD=build-clang` builds and tests with clang instead.
# `make install` and `make package` use a release build of their own in $(RELEASE_BUILD).
# `make sanitize` runs the suite built with clang's AddressSanitizer and UndefinedBehaviorSanitizer;
# `make fuzz` runs each fuzz target for FUZZ_SECONDS.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
SANITIZE_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_SECONDS ?= 60

.PHONY: run test build deps configure tour bench install package release-build translations clean sanitize sanitize-build fuzz format format-check

# Without a display (a server, a container, a terminal login), the app runs on a virtual one.
run: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ] || [ "$${QT_QPA_PLATFORM:-}" = offscreen ]; then \
		$(BUILD)/velomi; \
	else \
		echo "velomi: no display; starting on a virtual one (Xvfb)"; \
		xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/velomi; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The screenshot tour: one PNG per screen in $(BUILD)/tour/.
tour: build
	rm -rf $(BUILD)/tour
	ctest --test-dir $(BUILD) -R Tour --output-on-failure

# The app, its desktop entry, icons and metainfo under $(PREFIX) (DESTDIR is honoured too), from
# a stripped release build: no assertions, no debug information, no tests or benchmarks.
install: release-build
	cmake --install $(RELEASE_BUILD) --prefix $(PREFIX) --strip

# A Debian package of the same files under /usr, written into $(RELEASE_BUILD)/package/.
package: release-build
	cd $(RELEASE_BUILD) && cpack -G DEB

release-build: deps
	@[ -f $(RELEASE_BUILD)/build.ninja ] || cmake -S . -B $(RELEASE_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DVELOMI_ASSERTS=OFF -DVELOMI_BUILD_TESTS=OFF -DVELOMI_BUILD_BENCH=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# Extracts every text the app shows into resources/translations/*.ts (lupdate).
translations: configure
	cmake --build $(BUILD) --target update_translations

# Every benchmark in bench/, figures on standard output (never part of `make test`).
bench: build
	@bash bench/run-all.sh $(BUILD)

# Every tracked C++ file against .clang-format: the check (CI) and the rewrite.
format-check:
	@bash scripts/install-deps.sh --format
	@bash scripts/check-format.sh

format:
	@bash scripts/install-deps.sh --format
	@bash scripts/check-format.sh --fix

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja

# A clang build (CXX=clang++) needs clang on top of the rest.
deps:
	@bash scripts/install-deps.sh $(if $(findstring clang,$(CXX)),--clang)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(RELEASE_BUILD)

# Leaks are reported (and fail the test) except those listed in scripts/lsan-suppressions.txt, all
# outside our code. Any undefined behaviour stops the test.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitize-build:
	@bash scripts/install-deps.sh --sanitizer
	@# -O1 and line tables only: readable reports, and a build that fits CI on two cores.
	@[ -f $(SANITIZE_BUILD)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -G Ninja \
		-DVELOMI_FUZZ=ON -DVELOMI_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only"
	@# Test discovery runs each test binary at build time; leaks are looked for when they run.
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize: sanitize-build
	@$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) \
		|| { echo "sanitize: the tests listed above failed under the sanitizers" >&2; exit 1; }

fuzz: sanitize-build
	@$(SANITIZER_ENV) bash scripts/fuzz.sh $(SANITIZE_BUILD) $(FUZZ_SECONDS)
	@# Frames painted from damage against a fresh full paint, over trees from a new seed each run
	@# (about 16 trees a second here); a wrong frame names its tree's seed, for the replayed cases.
	@seed=$$(date +%s); echo "fuzz: damage painting, seed $$seed"; \
		$(SANITIZER_ENV) VELOMI_FRAMES_SEED=$$seed VELOMI_FRAMES_TREES=$$(( $(FUZZ_SECONDS) * 16 )) \
		QT_QPA_PLATFORM=offscreen $(SANITIZE_BUILD)/tests/platform/graphics/graphics_tests \
		--gtest_filter='DamagePaintingProperty.RandomTrees*' --gtest_brief=1

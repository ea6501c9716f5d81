# Two entry points: `make run` and `make test`. Each installs what is missing, then builds.
# `make test CC=clang CXX=clang++ BUILD=build-clang` builds and tests with clang instead.
# `make sanitize` runs the suite built with clang's AddressSanitizer and UndefinedBehaviorSanitizer;
# `make fuzz` runs each fuzz target for FUZZ_SECONDS.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
SANITIZE_BUILD ?= build-asan
FUZZ_SECONDS ?= 60

.PHONY: run test build deps configure tour bench install package translations clean sanitize sanitize-build fuzz format format-check

run: build
	@$(BUILD)/velomi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The screenshot tour: one PNG per screen in $(BUILD)/tour/.
tour: build
	ctest --test-dir $(BUILD) -R Tour --output-on-failure

# The app, its desktop entry, icons and metainfo under $(PREFIX) (DESTDIR is honoured too).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same files under /usr, written into $(BUILD)/package/.
package: build
	cd $(BUILD) && cpack -G DEB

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

deps:
	@bash scripts/install-deps.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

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

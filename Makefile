# Two entry points: `make run` and `make test`. Each installs what is missing, then builds.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run test build deps configure tour bench install package translations clean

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

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja

deps:
	@bash scripts/install-deps.sh

clean:
	rm -rf $(BUILD)

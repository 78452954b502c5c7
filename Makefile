# The two commands a newcomer needs:
#   make run    builds the program and runs it with the shipped skin
#               (make demo plays the scripted demonstration headless)
#   make test   builds everything and runs every test
#   make fuzz   runs every fuzz target for FUZZ_SECONDS (clang, build-fuzz/)
# Each first installs what is missing from Debian's packages.
#
#   make install [PREFIX=~/.local]   builds and installs (default /usr/local)
#   make uninstall                   removes what the last install put there
#   make deb                         builds the Debian package in build-deb/
#   make windows                     builds the Windows run folder, the zip
#                                    and the installer in build-windows/ (Qt
#                                    and SDL2 for Windows are built once into
#                                    WINDOWS_CACHE)
#   make windows-test                runs its tests under Wine
#   make docs-pictures               redraws the committed pictures that the
#                                    build draws (docs/skin-elements.png)
#
# Variables: BUILD (build folder), WERROR=ON, SANITIZE=ON, JOBS, PREFIX,
# WINDOWS_CACHE.

BUILD    ?= build
WERROR   ?= OFF
SANITIZE ?= OFF
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
PREFIX   ?= /usr/local
DEB_BUILD = build-deb
WINDOWS_BUILD = build-windows
WINDOWS_CACHE ?= $(HOME)/.cache/tamarind-windows

CMAKE_FLAGS = -G Ninja -DTAMARIND_WERROR=$(WERROR) -DTAMARIND_SANITIZE=$(SANITIZE)

.PHONY: setup configure build run demo test bench fuzz install uninstall deb windows windows-test docs-pictures clean

setup:
	@bash tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd $(BUILD)/app && ./tamarind

demo: build
	@cd $(BUILD)/app && ./tamarind-device < demo.script

test: configure
	@cmake --build $(BUILD) -j $(JOBS) --target all tamarind_tests
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target all tamarind_bench
	@for b in $(BUILD)/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; done

fuzz: setup
	@JOBS=$(JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip
	@echo "install: $$(wc -l < $(BUILD)/install_manifest.txt) files, $$(xargs -d '\n' du -cbL < $(BUILD)/install_manifest.txt | tail -n 1 | cut -f 1) bytes below $(PREFIX)"

uninstall: configure
	@cmake --build $(BUILD) --target uninstall

# Debian's own build flags with all its hardening, and its layout for games.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb:
	@bash tools/setup.sh deb
	@cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None -DTAMARIND_DEBIAN_LAYOUT=ON \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	@cd $(DEB_BUILD) && cpack -G DEB
	@deb=$$(ls -t $(DEB_BUILD)/tamarind_*.deb | head -n 1); \
	  echo "deb: $$deb: $$(stat -c %s "$$deb") bytes; installed $$(dpkg-deb -f "$$deb" Installed-Size) KiB"

windows:
	@bash tools/setup.sh windows
	@JOBS=$(JOBS) bash packaging/windows/build.sh $(WINDOWS_BUILD) $(WINDOWS_CACHE)
	@zip=$$(ls -t $(WINDOWS_BUILD)/tamarind-*-windows-*.zip | head -n 1); \
	  echo "windows: $$zip: $$(stat -c %s "$$zip") bytes; unpacked $$(unzip -Zt "$$zip" | sed 's/, [0-9]* bytes compressed.*//')"
	@setup=$$(ls -t $(WINDOWS_BUILD)/tamarind-*-setup.exe | head -n 1); \
	  echo "windows: $$setup: $$(stat -c %s "$$setup") bytes"

windows-test:
	@bash tools/setup.sh windows
	@JOBS=$(JOBS) bash packaging/windows/build.sh $(WINDOWS_BUILD) $(WINDOWS_CACHE) \
	  core_tests files_tests skin_tests input_tests input_qt_tests shell_tests
	@bash packaging/windows/test.sh $(WINDOWS_BUILD)

docs-pictures: configure
	@cmake --build $(BUILD) -j $(JOBS) --target skin_element_map
	@cp $(BUILD)/docs/skin-elements.png docs/skin-elements.png

clean:
	rm -rf $(BUILD)

# Quick start: `make run` builds and runs the game, `make test` builds and runs every
# test. Both first install what this Debian machine is missing.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

# Building and running the program; under X the Qt host talks to the server through Xlib
# once (libx11-dev), to tell a held key's repeats from new presses. The faces the program
# carries are cut at build time (fonttools, with Debian's python3) out of the kai face of
# fonts-arphic-ukai and the Liberation Sans of fonts-liberation2.
FONT_BUILD_PACKAGES := fonttools fonts-arphic-ukai fonts-liberation2
RUN_PACKAGES  := cmake make g++ pkg-config qt6-base-dev libgl-dev libx11-dev \
	$(FONT_BUILD_PACKAGES)
# The Debian package: CPack reads the Qt runtime it depends on off the binary with
# dpkg-shlibdeps, which needs `file` to tell binaries from the rest.
PACKAGE_TOOLS := dpkg-dev file
PACKAGE_PACKAGES := $(RUN_PACKAGES) $(PACKAGE_TOOLS)
# Tests: GoogleTest, a virtual X server with a window manager, and X tools to drive it.
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev xvfb openbox xdotool x11-utils libx11-dev libxtst-dev
# Each test desktop runs a session bus of its own.
TEST_PACKAGES += dbus-daemon dbus-session-bus-common
# A screen reader's view of the Qt window: the accessibility bus and its registry, which
# the session bus starts on demand (at-spi2-core), and the AT-SPI client the window
# test reads and presses the window with (python3-pyatspi, with its GObject bindings).
TEST_PACKAGES += at-spi2-core python3-pyatspi gir1.2-atspi-2.0
# xrdb publishes the desktop's scale (Xft.dpi) in the window tests of high-DPI screens.
TEST_PACKAGES += x11-xserver-utils
# The install tests build and read the Debian package and validate the menu entry;
# lintian holds the package to Debian's rules, appstreamcli checks what software
# centres read of it.
TEST_PACKAGES += $(PACKAGE_TOOLS) desktop-file-utils lintian appstream
# The font fallback tests: CJK faces other than the kai one, and a Latin face beside them.
TEST_PACKAGES += fonts-arphic-uming fonts-wqy-zenhei fonts-droid-fallback fonts-dejavu-core
# Lint of our own code, run as tests of the release tree; clang-format checks the layout.
TEST_PACKAGES += clang-tidy cppcheck clang-format
# The closing line of `make test` adds up the trees' JUnit reports.
TEST_PACKAGES += python3

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

define install_missing
	@missing="$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done)"; \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: run test build deps test-deps clean lint

deps:
	$(call install_missing,$(RUN_PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

# Keeps whatever configuration the build tree already has (make test's, say).
build: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target prj_Pelorin

run: build
	./$(BUILD)/prj_Pelorin

# Every tree runs all its tests even when an earlier one failed, so that the closing line
# counts the whole run; the line's verdict is make's exit status.
TEST_REPORT = test-report.xml
define run_tests
	rm -f $(1)/$(TEST_REPORT)
	-ctest --test-dir $(1) --output-on-failure --output-junit $(abspath $(1))/$(TEST_REPORT)
endef

test: test-deps web-test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_TESTS=ON -DPELORIN_WERROR=ON \
		-DPELORIN_LINT=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(call run_tests,$(BUILD))
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPELORIN_TESTS=ON -DPELORIN_WERROR=ON -DPELORIN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(call run_tests,$(ASAN_BUILD))
	$(MAKE) --no-print-directory windows-tests
	$(MAKE) --no-print-directory web-tests
	@scripts/test-summary.py $(BUILD)/$(TEST_REPORT) $(ASAN_BUILD)/$(TEST_REPORT) \
		$(WIN_BUILD)/$(TEST_REPORT) $(WEB_BUILD)/$(TEST_REPORT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# `make package`: a release build packed as a .deb for `apt install`. The same commit
# gives the same .deb wherever and whenever it is built (cmake/SourceDate.cmake): CPack
# writes the .deb's own members with the modes the umask gives, hence 022 for it.
PACKAGE_BUILD ?= build-package

.PHONY: package package-deps clean-package

package-deps:
	$(call install_missing,$(PACKAGE_PACKAGES))

package: package-deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DPELORIN_TESTS=OFF -DPELORIN_WERROR=ON
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target prj_Pelorin
	rm -f $(PACKAGE_BUILD)/*.deb
	cd $(PACKAGE_BUILD) && umask 022 && cpack
	@echo "Package: $$(ls $(PACKAGE_BUILD)/*.deb)"

clean: clean-package
clean-package:
	rm -rf $(PACKAGE_BUILD)

# `make icons`: after the logo changed, draws the program's icon again from it, for the
# menu (desktop/icons/) and for the Windows program (ui/win32/res/). The results are
# committed; neither build needs these tools.
ICON_PACKAGES := librsvg2-bin imagemagick

.PHONY: icons
icons:
	$(call install_missing,$(ICON_PACKAGES))
	desktop/icons/render.sh

# clang-tidy, cppcheck and clang-format alone, on every host (make test runs them too).
# Each tree is built first: the lint reads its compile commands and generated headers.
lint: test-deps windows-test-deps web-test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_TESTS=ON -DPELORIN_WERROR=ON \
		-DPELORIN_LINT=ON
	ctest --test-dir $(BUILD) -L lint --output-on-failure
	$(WIN_CMAKE) -DPELORIN_WERROR=ON -DPELORIN_LINT=ON
	cmake --build $(WIN_BUILD) -j $(JOBS)
	ctest --test-dir $(WIN_BUILD) -L lint --output-on-failure
	$(WEB_CMAKE) -DPELORIN_TESTS=ON
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	ctest --test-dir $(WEB_BUILD) -L lint --output-on-failure

# `make pictures`: the PNGs in Brizzam_Image/ rendered again from their SVG sources, at
# one and at two pixels per DP. The build never needs this: the PNGs are kept in the
# repository. rsvg-convert draws the SVGs, ImageMagick hardens their alpha.
PICTURE_PACKAGES := librsvg2-bin imagemagick

.PHONY: pictures pictures-deps

pictures-deps:
	$(call install_missing,$(PICTURE_PACKAGES))

pictures: pictures-deps
	Brizzam_Image/render.sh

# `make round-pictures`: the README's pictures of a round, taken from the real programs
# (scripts/round-pictures.sh, which also installs these itself): xwd (x11-apps) grabs
# the animation's frames, ImageMagick the screenshots and the GIF.
ROUND_PICTURE_PACKAGES := xvfb openbox xdotool imagemagick x11-apps x11-utils

.PHONY: round-pictures

round-pictures:
	$(call install_missing,$(ROUND_PICTURE_PACKAGES))
	scripts/round-pictures.sh

# `make bench`: real-time figures of the program in a real window, printed as one table,
# then the page's in headless Chromium (bench/web/), printed as a second one.
BENCH_BUILD ?= build-bench

.PHONY: bench clean-bench

bench: test-deps web-test-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_TESTS=OFF -DPELORIN_WERROR=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target pelorin_bench
	bench/run-bench.sh $(BENCH_BUILD)
	$(MAKE) --no-print-directory web
	node bench/web/bench.mjs --site=$(WEB_BUILD)/site --chromium=$$(command -v chromium)

clean: clean-bench
clean-bench:
	rm -rf $(BENCH_BUILD)

# `make windows`: build-win/prj_Pelorin.exe, the native Windows program, cross-built
# with MinGW-w64; it runs on Windows 10 and 11 with nothing to install. Beside it the
# release, build-win/prj_Pelorin-VERSION-win64.zip: the program, a README and the
# licences (python3's zipfile packs it, cmake/ReleaseZip.py: no zip program needed);
# and the same program and licences as an installer package for IT,
# build-win/prj_Pelorin-VERSION-x64.msi.
# `make test-windows` (part of `make test`): the program under Wine in a virtual X
# server with a window manager.
WIN_BUILD ?= build-win
# The native g++ builds the program that lists the characters the game shows, from which
# the embedded faces are cut.
WINDOWS_PACKAGES := cmake make g++-mingw-w64-x86-64-posix mingw-w64-tools g++ \
	$(FONT_BUILD_PACKAGES)
# The installer package beside the zip: wixl builds it from packaging/windows/*.wxs,
# msitools' msibuild marks its strings' code page and msiinfo reads it back (wixl 0.101
# does neither).
WINDOWS_PACKAGES += wixl msitools
# The window tests' harness is built in the Linux tree (TEST_PACKAGES); Wine, and a
# virtual desktop for bench/win32/run_under_wine.sh, need these.
WINDOWS_TEST_PACKAGES := $(WINDOWS_PACKAGES) wine wine64 fonts-wine libxrender1 libxrandr2 \
	libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3 xvfb openbox x11-utils wmctrl \
	fonts-arphic-ukai fonts-liberation2
# The lint of the Win32 host.
WINDOWS_TEST_PACKAGES += clang-tidy cppcheck
WIN_CMAKE := cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	-DCMAKE_BUILD_TYPE=Release -DPELORIN_QT=OFF -DPELORIN_TESTS=OFF

.PHONY: windows windows-deps test-windows windows-tests windows-test-deps clean-windows

windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))

windows-test-deps:
	$(call install_missing,$(WINDOWS_TEST_PACKAGES))

windows: windows-deps
	$(WIN_CMAKE) -DPELORIN_WINE_TESTS=OFF
	cmake --build $(WIN_BUILD) -j $(JOBS) --target pelorin_release_zip pelorin_msi
	@echo "Program: $(WIN_BUILD)/prj_Pelorin.exe, release: $$(ls $(WIN_BUILD)/*.zip)," \
		"installer package: $$(ls $(WIN_BUILD)/*.msi)"

# The Linux release tree as `make test` configures it; the Wine tests run its window
# tests' binary, which drives the Windows program as it drives the Qt one.
WINDOW_HARNESS_CMAKE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_TESTS=ON \
	-DPELORIN_WERROR=ON -DPELORIN_LINT=ON
WINDOW_HARNESS := $(abspath $(BUILD))/tests/window/window_tests

# Builds and runs the Wine part; `make test` adds its report to the closing line.
windows-tests: windows-test-deps test-deps
	$(WINDOW_HARNESS_CMAKE)
	cmake --build $(BUILD) -j $(JOBS) --target window_tests
	$(WIN_CMAKE) -DPELORIN_WINE_TESTS=ON -DPELORIN_WERROR=ON -DPELORIN_LINT=ON \
		-DPELORIN_WINDOW_HARNESS=$(WINDOW_HARNESS)
	cmake --build $(WIN_BUILD) -j $(JOBS)
	$(call run_tests,$(WIN_BUILD))

test-windows: windows-tests
	@scripts/test-summary.py $(WIN_BUILD)/$(TEST_REPORT)

clean: clean-windows
clean-windows:
	rm -rf $(WIN_BUILD)

# `make web`: build-web/site/, the game as a web page (WebAssembly), built with Debian's
# Emscripten; any static web server serves it. `make serve-web` serves it here.
# `make test-web` (part of `make test`): the page in headless Chromium, driven by
# puppeteer-core from npm (tests/web/package-lock.json), offline play included.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8000
# The page brings the faces the other hosts carry, cut the same way (the native g++
# builds the program that lists the characters the game shows), as WOFF2 files, whose
# Brotli compression fontTools takes from python3-brotli.
WEB_PACKAGES := cmake make emscripten python3 g++ $(FONT_BUILD_PACKAGES) python3-brotli
# Chromium for the browser tests, Node.js to drive it; the fonts the page falls back
# to, as in the native tests. npm comes with some builds of Node.js (which then
# conflict with Debian's npm package): Debian's only where there is none.
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium nodejs fonts-arphic-ukai fonts-liberation2
# The faces test's bare device has no face but DejaVu.
WEB_TEST_PACKAGES += fonts-dejavu-core
# The lint of the web host.
WEB_TEST_PACKAGES += clang-tidy cppcheck
# Emscripten's JavaScript optimizer loads acorn from Debian's own Node.js modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_CMAKE := $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	-DPELORIN_WERROR=ON

.PHONY: web web-deps serve-web web-tests test-web web-test-deps clean-web

web-deps:
	$(call install_missing,$(WEB_PACKAGES))

web-test-deps:
	$(call install_missing,$(WEB_TEST_PACKAGES))
	@command -v npm >/dev/null || { $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm; }
	cd tests/web && npm ci --no-audit --no-fund

web: web-deps
	$(WEB_CMAKE) -DPELORIN_TESTS=OFF
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Served as a school's server should serve it (scripts/serve-web.mjs, with Node.js): the
# types, the compressed forms, the caching docs/deploying.md names.
serve-web: web
	$(call install_missing,nodejs)
	node scripts/serve-web.mjs $(WEB_BUILD)/site --port=$(WEB_PORT)

web-tests: web-test-deps
	$(WEB_CMAKE) -DPELORIN_TESTS=ON
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	$(call run_tests,$(WEB_BUILD))

test-web: web-tests
	@scripts/test-summary.py $(WEB_BUILD)/$(TEST_REPORT)

clean: clean-web
clean-web:
	rm -rf $(WEB_BUILD)

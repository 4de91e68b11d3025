#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages the build needs (and, with --tests, the test
# tools; with --deb, what debian/control's Build-Depends name, the packaging
# tools and lintian; with --fuzz, clang and its libFuzzer runtime) when they
# are missing. Nothing missing: exits 0 without asking for any rights. As
# root it runs apt-get; otherwise through sudo when sudo can be used (no
# password needed, or a terminal to ask for it); else it prints the command a
# root user has to run and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config qtbase5-dev qttools5-dev
          qttools5-dev-tools qttranslations5-l10n libdmtx-dev libqpdf-dev libpoppler-qt5-dev liblcms2-dev libzxing-dev zlib1g-dev fonts-wqy-zenhei
          qt5-image-formats-plugins)

# debian/control's Build-Depends, one name a line: versions, architecture
# and profile marks dropped, the test tools (<!nocheck>) left out under the
# build profile nocheck. debhelper-compat is debhelper's.
control_build_depends() {
    local nocheck=0
    [[ " ${DEB_BUILD_PROFILES:-} " == *" nocheck "* ]] && nocheck=1
    awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
         on && /^[A-Za-z-]+:/ && !/^Build-Depends:/ { on = 0 }
         on { print }' debian/control |
        tr ',' '\n' |
        awk -v nocheck="$nocheck" 'NF { if (nocheck && /<!nocheck>/) next;
                                        sub(/^[ \t]+/, ""); sub(/[ \t(<\[:].*/, ""); print }' |
        sed 's/^debhelper-compat$/debhelper/'
}

if [[ "${1:-}" == "--tests" ]]; then
    # The install and package tests: validators, man, cpack's dependency
    # finder (dpkg-shlibdeps, file) and lintian; tiffcp and tiff2pdf make
    # the fax-coded scan fixtures; python3-jsonschema checks the LIF layout;
    # rsvg-convert reads the vector markers' SVG files; Ghostscript and mupdf
    # draw the PDFs as print shops' RIPs do.
    packages+=(poppler-utils qpdf libtiff-tools librsvg2-bin desktop-file-utils appstream man-db
               dpkg-dev file lintian python3-jsonschema ghostscript mupdf-tools)
elif [[ "${1:-}" == "--deb" ]]; then
    mapfile -t build_depends < <(control_build_depends)
    packages+=(build-essential dpkg-dev lintian "${build_depends[@]}")
elif [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(clang libclang-rt-14-dev)
elif [[ "${1:-}" == "--bench" ]]; then
    packages+=(zint img2pdf time libtiff-tools)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ "$(id -u)" -ne 0 ]]; then
    # sudo only when it can work here: without a password, or with a
    # terminal to ask for one.
    if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
        as_root=(sudo)
    else
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "They need root to install (no usable sudo here). As root, run:" >&2
        echo "    apt-get install -y ${missing[*]}" >&2
        echo "and start this again." >&2
        exit 1
    fi
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --tests, the test
# tools; with --deb, the packaging tools; with --fuzz, clang and its libFuzzer
# runtime) when they are missing. Uses sudo
# when not run as root.
set -euo pipefail

packages=(cmake g++ make pkg-config qtbase5-dev qttools5-dev
          qttools5-dev-tools qttranslations5-l10n libdmtx-dev libqpdf-dev libpoppler-qt5-dev liblcms2-dev libzxing-dev zlib1g-dev fonts-wqy-zenhei
          qt5-image-formats-plugins)
if [[ "${1:-}" == "--tests" ]]; then
    # The install and package tests: validators, man, cpack's dependency
    # finder (dpkg-shlibdeps, file) and lintian; tiffcp and tiff2pdf make
    # the fax-coded scan fixtures; python3-jsonschema checks the LIF layout;
    # rsvg-convert reads the vector markers' SVG files; Ghostscript and mupdf
    # draw the PDFs as print shops' RIPs do.
    packages+=(poppler-utils qpdf libtiff-tools librsvg2-bin desktop-file-utils appstream man-db
               dpkg-dev file lintian python3-jsonschema ghostscript mupdf-tools)
elif [[ "${1:-}" == "--deb" ]]; then
    packages+=(dpkg-dev file lintian)
elif [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(clang libclang-rt-14-dev)
elif [[ "${1:-}" == "--bench" ]]; then
    packages+=(zint img2pdf time libtiff-tools)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ "$(id -u)" -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages from debian/: the native source package (.dsc,
# .tar.xz) and the binary package qira-dmcode (with its -dbgsym), running the
# test suite on the way unless DEB_BUILD_OPTIONS has nocheck (which also
# skips building the tests and needing the test tools). Installs the
# missing Build-Depends first (as root or through a usable sudo; otherwise it
# prints the command for root and stops). The build runs on a copy of the
# tree in build-deb/src/, so dpkg-buildpackage writes nothing beside the
# source tree; the results end up in build-deb/, and lintian checks them
# (an error or a warning fails the script).
set -euo pipefail
cd "$(dirname "$0")/.."
# Without the tests the test tools are not needed either (build profile).
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
    export DEB_BUILD_PROFILES="nocheck${DEB_BUILD_PROFILES:+ $DEB_BUILD_PROFILES}"
fi
bash scripts/install-deps.sh --deb

version=$(dpkg-parsechangelog -S Version)
out=build-deb
stage=$out/src/qira-dmcode-$version
rm -rf "$out"
mkdir -p "$stage"
# The tree as it is, edits included, without build directories and Git's store.
tar -c --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude='./obj-*' . |
    tar -x -C "$stage"

(cd "$stage" && dpkg-buildpackage -us -uc)

# dpkg-buildpackage put them beside the copy.
find "$out/src" -maxdepth 1 -type f -exec mv -t "$out" {} +
rm -rf "$out/src"
changes=$(ls "$out"/qira-dmcode_"$version"_*.changes)

echo "Checking $changes with lintian"
lintian -I --pedantic --fail-on error,warning "$changes"
echo "Built in $out/:"
ls -1 "$out"
echo "Install it with: sudo apt install ./$(ls "$out"/qira-dmcode_"$version"_*.deb)"

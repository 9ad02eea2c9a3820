#!/usr/bin/env bash
# Installs the Debian packages of the Windows build, and a deb-src entry for
# the source of Qt when the machine has none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    own=$(grep -ls '^Types: deb$' /etc/apt/sources.list.d/*.sources | head -n 1)
    [[ -n $own ]] || { echo "install-packages: no Debian source entry to copy" >&2; exit 1; }
    awk 'BEGIN{RS=""; ORS="\n\n"} /Suites: [a-z]+( |$)/ && !/security/ {sub(/Types: deb/, "Types: deb-src"); print; exit}' \
        "$own" >/etc/apt/sources.list.d/debian-src.sources
    updated=
fi
missing=()
for package in $(examforge_windows_packages); do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
        missing+=("$package")
    fi
done
if [[ ${#missing[@]} -gt 0 || -v updated ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update
    [[ ${#missing[@]} -eq 0 ]] ||
        apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi

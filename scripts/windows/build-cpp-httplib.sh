#!/usr/bin/env bash
# Puts cpp-httplib's header, from Debian's source of the installed one (its
# patches applied, its checksums checked against the .dsc), into the cache,
# for the Windows build of the lab's server: header-only, plain HTTP, with
# neither TLS nor compression; does nothing when it is there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix=$(examforge_httplib_prefix)
[[ -f $prefix/.complete ]] && exit 0
work=$(examforge_windows_cache)/work-cpp-httplib
rm -rf "$work" "$prefix"
examforge_debian_source cpp-httplib "$(dpkg-query -W -f='${Version}' libcpp-httplib-dev)" \
    "$work/src" "$work/cpp-httplib"
install -D -m 644 "$work/cpp-httplib/httplib.h" "$prefix/include/httplib.h"
install -D -m 644 "$work/cpp-httplib/LICENSE" "$prefix/share/doc/cpp-httplib/LICENSE"
rm -rf "$work"
touch "$prefix/.complete"

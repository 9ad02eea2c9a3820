#!/usr/bin/env python3
"""One version everywhere: the project's, the newest changelog entry's, the
package's, the newest release of each AppStream file and what every program
says to --version. The windowed programs also answer --help, naming their
FILE argument, without a display.

usage: version_test.py VERSION PACKAGING_DIR CPACK_CONFIG PROGRAM...
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def main():
    version, packaging, cpack_config = sys.argv[1:4]
    programs = sys.argv[4:]
    failures = []

    def agree(where, found):
        if found != version:
            failures.append(f"{where} says {found!r}, the project {version!r}")

    with open(os.path.join(packaging, "changelog"), encoding="utf-8") as changelog:
        newest = re.match(r"examforge \(([^)]+)\)", changelog.readline())
    agree("the newest changelog entry", newest.group(1) if newest else None)

    with open(cpack_config, encoding="utf-8") as config:
        package = re.search(r'set\(CPACK_PACKAGE_VERSION "([^"]*)"\)', config.read())
    agree("the Debian package", package.group(1) if package else None)

    for name in sorted(os.listdir(packaging)):
        if name.endswith(".metainfo.xml"):
            releases = ElementTree.parse(os.path.join(packaging, name)).findall("releases/release")
            agree(f"the newest release of {name}", releases[0].get("version") if releases else None)

    # No display at all: the toolkit must not be needed to answer.
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    for program in programs:
        name = os.path.basename(program)
        said = subprocess.run([program, "--version"], env=environment, capture_output=True,
                              text=True, timeout=60)
        if said.returncode != 0 or said.stdout.strip() != f"{name} {version}":
            failures.append(f"{name} --version said {said.stdout!r}{said.stderr!r}, "
                            f"exit status {said.returncode}")
        if name == "kvt":
            continue
        helped = subprocess.run([program, "--help"], env=environment, capture_output=True,
                                text=True, timeout=60)
        if helped.returncode != 0 or "[ФАЙЛ]" not in helped.stdout or "--version" not in helped.stdout:
            failures.append(f"{name} --help said {helped.stdout!r}{helped.stderr!r}, "
                            f"exit status {helped.returncode}")

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print(f"version {version} everywhere")
    return 0


if __name__ == "__main__":
    sys.exit(main())

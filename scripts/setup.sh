# shellcheck shell=bash
# Shared setup of run.sh, test.sh and .ci/run; source it, do not run it.
# Installs what the build needs (Debian or Ubuntu), then configures and builds.

EXAMFORGE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
EXAMFORGE_BUILD_DIR="$EXAMFORGE_ROOT/build"

# The major version of clang: the installed one, else the one apt would install.
examforge_clang_version() {
    local version=""
    if command -v clang >/dev/null 2>&1; then
        version="$(clang -dumpversion 2>/dev/null | cut -d. -f1)"
    elif command -v apt-cache >/dev/null 2>&1; then
        version="$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9]\+\)$/\1/p' | head -n1)"
    fi
    echo "${version:-14}"
}

# Compilers, build tools, Qt, GoogleTest, Google Benchmark, clang with its
# runtime libraries for the fuzzer, the toolkit's Russian texts, and a virtual
# display with a font for looking at the windows.
examforge_packages() {
    echo cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libgtest-dev libbenchmark-dev \
        clang "libclang-rt-$(examforge_clang_version)-dev" xvfb xauth fonts-dejavu-core
    # The parser of the journal's lines.
    echo libsimdjson-dev
    # fontconfig's headers: the windows load the font catalogue while the
    # toolkit starts.
    echo libfontconfig-dev
    # The X library that the start-up measurement watches the windows with.
    echo python3-xlib
    # R with the psychometric packages that the results report's figures are checked against.
    echo r-base-core r-cran-psych r-cran-psychometric
    # The tools that build and check the Debian package and the installed files.
    echo desktop-file-utils
    echo appstream
    echo lintian
    echo shared-mime-info
    echo dpkg-dev
    echo file
    # Opening a test file from the desktop's side: xdg-mime, gio, and the X
    # tools that find the window and picture the screen.
    echo xdg-utils
    echo libglib2.0-bin
    echo x11-utils
    echo imagemagick
    echo librsvg2-bin
    echo python3
    # The checks of kvt's files: XML well-formed, the printed sheet in a browser.
    echo libxml2-utils
    echo chromium
    echo poppler-utils
    # GNU time: the peak memory of kvt results in its check.
    echo time
    # The teacher's server of a test over the lab network: cpp-httplib (its
    # HTTP) and the SQLite driver of Qt SQL.
    echo libcpp-httplib-dev
    echo libqt6sql6-sqlite
    # The format check of the C++ sources.
    echo clang-format
    # The check of every shell script of the repository.
    echo shellcheck
    # Node.js for the browser tests of the lab's page.
    echo nodejs
}

examforge_missing_packages() {
    local package
    for package in $(examforge_packages); do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
            echo "$package"
        fi
    done
    # Debian's npm comes apart from its Node.js; another Node.js brings its own.
    command -v npm >/dev/null 2>&1 || echo npm
}

examforge_install_missing() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "setup: not a Debian or Ubuntu system; make sure these are installed: $(examforge_packages)" >&2
        return 0
    fi
    local missing
    missing="$(examforge_missing_packages | xargs)"
    [[ -z "$missing" ]] && return 0
    if [[ "$(id -u)" -ne 0 ]]; then
        echo "setup: these packages are missing: $missing" >&2
        echo "setup: install them with:" >&2
        echo "  sudo apt-get install $missing" >&2
        return 1
    fi
    echo "setup: installing $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # The update may have made a newer clang the one to install; ask again.
    missing="$(examforge_missing_packages | xargs)"
    # shellcheck disable=SC2086  # one word a package
    apt-get install -y $missing
}

# examforge_configure BUILD_DIR [CMAKE_ARGS...]
examforge_configure() {
    local build_dir="$1"
    shift
    cmake -S "$EXAMFORGE_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# The npm packages of the lab page's browser tests (puppeteer-core), as
# their lock file pins them; again only when the lock file has changed.
examforge_install_page_modules() {
    local folder="$EXAMFORGE_ROOT/lab/page/tests"
    [[ "$folder/node_modules/.package-lock.json" -nt "$folder/package-lock.json" ]] && return 0
    echo "setup: installing the page tests' npm packages in $folder"
    (cd "$folder" && npm ci --no-audit --no-fund)
}

# Installs what is missing, then configures and builds everything in build/:
# the library, the programs, the tests and the benchmarks.
examforge_setup() {
    examforge_install_missing
    examforge_install_page_modules
    echo "setup: building everything in $EXAMFORGE_BUILD_DIR"
    examforge_configure "$EXAMFORGE_BUILD_DIR" -DEXAMFORGE_BUILD_TESTS=ON \
        -DEXAMFORGE_BUILD_PROGRAMS=ON -DEXAMFORGE_BUILD_BENCHMARKS=ON
    examforge_build "$EXAMFORGE_BUILD_DIR"
}

# Builds a configured folder. The build lists the tests by running the test
# programs, window tests included: they need no display for that.
examforge_build() {
    QT_QPA_PLATFORM=offscreen cmake --build "$1"
}

# The path of a built program, or nothing when the build has no such program yet.
examforge_program_path() {
    find "$EXAMFORGE_BUILD_DIR" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' 2>/dev/null |
        head -n1
}

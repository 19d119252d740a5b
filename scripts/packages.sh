# The Debian packages the build and the tests need, and the function that
# installs the missing ones. Sourced by run.sh, test.sh and .ci/run.

# A compiler, CMake and make build the analyser; nothing else.
dd_build_packages=(g++ cmake make)
# The tests, the benchmarks, the end-to-end runs in a terminal, GNU parallel
# for the batch spread over processes, and the Python module with its tests
# and the installed library's pkg-config check.
dd_test_packages=(libgtest-dev libbenchmark-dev tmux parallel pybind11-dev python3-dev python3-pytest pkg-config)
# The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
dd_fuzz_packages=(clang-14 libclang-rt-14-dev)

# True when what the package brings is here: a tool on PATH, or (for a
# library) the package installed. Without dpkg a library is left for CMake to
# find or not.
dd_have() {
    case $1 in
    g++) command -v g++ || command -v c++ ;;
    lib* | *-dev | python3-*) ! command -v dpkg-query || dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' ;;
    *) command -v "$1" ;;
    esac >/dev/null 2>&1
}

# Installs those of the packages given that are missing, with apt-get (through
# sudo when not root). Never waits for input but a password typed at a
# terminal; when nothing can install them, says which in one line and fails.
dd_install() {
    local missing=() package
    for package in "$@"; do
        dd_have "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            sudo=(false)
        elif [ -t 0 ]; then
            sudo=(sudo)
        else
            sudo=(sudo -n)
        fi
    fi
    if command -v apt-get >/dev/null 2>&1 && [ "${sudo[0]:-}" != false ]; then
        echo "Installing the Debian packages ${missing[*]}" >&2
        local log
        log=$(mktemp)
        if "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q update </dev/null >"$log" 2>&1 &&
            "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
                apt-get -q install -y --no-install-recommends "${missing[@]}" </dev/null >>"$log" 2>&1; then
            rm -f "$log"
            return 0
        fi
        tail -n 5 "$log" >&2
        rm -f "$log"
    fi
    echo "Needs the Debian packages ${missing[*]}: install them (apt-get install ${missing[*]}) and run again." >&2
    return 1
}

#!/usr/bin/env bash
# Our own C++ sources laid out as .clang-format says: the entry and the game at the
# top, the UI layer and its hosts, the support code, the tests and the benchmarks. Not
# generated files, which live in the build trees. Names every file the formatter would
# change; `clang-format -i FILE` lays one out, and `// clang-format off` / `on` keep a
# table laid out by hand.
# Usage: ClangFormatTest.sh CLANG_FORMAT SOURCE_DIR
set -u
clang_format=$1
cd "$2" || exit 2

mapfile -t files < <(
    {
        find . -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \)
        find ui support tests bench -type f \( -name '*.cpp' -o -name '*.h' \)
    } | sed 's|^\./||' | LC_ALL=C sort)
if [ "${#files[@]}" -eq 0 ]; then
    echo "no sources found under $PWD"
    exit 2
fi

unformatted=()
for file in "${files[@]}"; do
    "$clang_format" --style=file --dry-run -Werror --ferror-limit=1 "$file" >/dev/null 2>&1 ||
        unformatted+=("$file")
done

if [ "${#unformatted[@]}" -ne 0 ]; then
    echo "${#unformatted[@]} of ${#files[@]} files are not laid out as .clang-format says:"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "all ${#files[@]} files laid out as .clang-format says"

#!/usr/bin/env bash
# Runs shellcheck over every shell script of the repository: the files git
# holds that are named *.sh or start with a sh or bash #! line. Sourced files
# are followed from the scripts that source them (-x) and checked on their
# own too. Fails on any finding, naming file and line.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts=()
while IFS= read -r -d '' file; do
    [[ -f "$file" ]] || continue
    if [[ "$file" == *.sh ]] || head -n1 "$file" | grep -qE '^#!.*\b(ba)?sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files -z)

echo "check_shell: shellcheck over ${#scripts[@]} scripts"
exec shellcheck -x --source-path=SCRIPTDIR "${scripts[@]}"

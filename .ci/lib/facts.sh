# Sourced by the CI scripts: the facts that CMake gives of the project and of its build folders
# (cmake/facts.cmake), so that no script reads a CMake file itself.

facts_script=$(realpath "${BASH_SOURCE[0]%/*}/../../cmake/facts.cmake")
# fact NAME [BUILD-FOLDER] [VERSION]: the fact's lines; on failure, the reason alone, and a failing
# status.
fact() { cmake -DFACT="$1" ${2:+"-DBUILD=$2"} ${3:+"-DVERSION=$3"} -P "$facts_script" 2>/dev/null; }
# build_facts FOLDER: the facts of a configured build folder, into the array build_fact, by name.
declare -A build_fact=()
build_facts() {
    local facts name value
    facts=$(fact build "$1") || { echo "$facts" >&2; return 1; }
    build_fact=()
    while read -r name value; do build_fact[$name]=$value; done <<<"$facts"
}

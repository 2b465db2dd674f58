# Sourced by the CI scripts that run steps side by side.

# Steps side by side: in_background NAME COMMAND... starts the command, with errexit, its output
# kept in a log; await_all shows each log whole as its step ends, with the step's seconds, and
# fails naming every step that failed.
declare -A step_name=() step_log=()
in_background() {
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/step.XXXXXX")
    (set +e; start=$SECONDS; (set -e; "${@:2}") >"$log" 2>&1; echo "$? $((SECONDS - start))" >"$log.status") &
    step_name[$!]=$1 step_log[$!]=$log
}
await_all() {
    local pid log status seconds ended failed=()
    while ((${#step_log[@]})); do
        wait -n -p pid "${!step_log[@]}" || true
        log=${step_log[$pid]}
        read -r status seconds <"$log.status"
        echo; echo "== ${step_name[$pid]}"
        cat "$log"
        ended=done
        ((status == 0)) || ended="FAILED with status $status"
        echo "== ${step_name[$pid]}: $ended in ${seconds}s"
        ((status == 0)) || failed+=("${step_name[$pid]}")
        rm -f "$log" "$log.status"
        unset "step_name[$pid]" "step_log[$pid]"
    done
    ((${#failed[@]} == 0)) || { echo "failed: $(printf '%s; ' "${failed[@]}")" >&2; return 1; }
}

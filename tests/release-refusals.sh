#!/usr/bin/env bash
# Makes each slip in a clone of HEAD and fails unless .ci/release refuses it with the line given,
# before it builds any program: a dirty tree, another tag, a NEWS.md entry for another version,
# without a real date, dated after today or Unreleased outside CI, a manual page dated otherwise,
# a shipped file naming another version, a doc that its facts' homes would render otherwise, a
# README table that lacks a download, a pack or doc file with a CR or without its last newline,
# and a platform that lacks its presets, does not configure, is not a Release build, or whose
# row, toolchain or README disagree; and two slips at once, both named and counted. Then what the
# preflight must let pass: "## Unreleased" in CI's runs, and NEWS.md naming older versions.
# Usage: tests/release-refusals.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib/facts.sh
version=$(fact version)
clone=$(mktemp -d)
trap 'rm -rf "$clone"' EXIT
git clone -q . "$clone"
cd "$clone"
# Runs .ci/release after the change $1 (undone by $2), and fails unless it stops with a line that
# starts "release: $3" before it builds a program, having said each of $4... too; refuses_commit
# commits the change $1, and drops the commit after.
refuses() {
    local said status=0 start=$SECONDS want
    eval "$1"
    said=$(.ci/release 2>&1) || status=$?
    eval "$2"
    # The refusals end it; CMake's errors may stand before them.
    [[ $status != 0 && $(tail -n 1 <<<"$said") == "release: "* && $'\n'$said == *$'\n'"release: $3"* ]] ||
        { echo "after: $1 it said ($status): $said" >&2; exit 1; }
    for want in "${@:4}"; do
        [[ $said == *"$want"* ]] || { echo "after: $1 it did not say $want: $said" >&2; exit 1; }
    done
    [[ -z $(find build -maxdepth 2 -type f -name 'tarnivelle-steps*' 2>/dev/null) ]] ||
        { echo "after: $1 it built before refusing" >&2; exit 1; }
    echo "refused in $((SECONDS - start))s: $(grep -m 1 -F "release: $3" <<<"$said")"
}
commit() { git -c user.name=CI -c user.email=ci@localhost commit -qam "$1"; }
refuses_commit() { refuses "$1 && commit change" 'git reset -q --hard HEAD~1' "${@:2}"; }
# Fails unless the preflight passes after the change $1, committed, with the environment $2.
passes_commit() {
    local said
    eval "$1" && commit change
    said=$(env $2 .ci/preflight 2>&1) || { echo "after: $1 the preflight refused: $said" >&2; exit 1; }
    git reset -q --hard HEAD~1
    echo "passed: $1"
}
refuses 'echo >> README.md' 'git checkout -q README.md' "uncommitted changes to tracked files"
refuses 'touch cmake/new.cmake' 'rm cmake/new.cmake' \
    "untracked files, which the release would not hold: cmake/new.cmake"
refuses 'git tag v9.9.9' 'git tag -d v9.9.9 >/dev/null' "the tag v9.9.9 at HEAD does not match the version $version"
refuses_commit "sed -i 's/^## $version /## 9.9.9 /' NEWS.md" \
    "NEWS.md's newest entry is for 9.9.9, newer than the version $version: raise set(tarnivelle_version ...)" \
    "release: 1 problem above, with its fix"
refuses_commit "sed -i 's/tarnivelle_version $version/tarnivelle_version 9.9.9/' cmake/project-version.cmake" \
    "NEWS.md's newest entry is for $version, not 9.9.9: add \"## 9.9.9 (YYYY-MM-DD)\" at the top"
heading=$(grep -n "^## $version " NEWS.md | cut -d: -f1)
refuses_commit "sed -i 's/^## $version (\(.*\)-\(.*\)-.*)/## $version (\1-\2-5)/' NEWS.md" \
    "NEWS.md:$heading: an entry starts \"## VERSION (YYYY-MM-DD)\", with a real date"
refuses_commit "sed -i 's/^## $version (.*)/## $version (2026-02-30)/' NEWS.md" \
    "NEWS.md:$heading: an entry starts \"## VERSION (YYYY-MM-DD)\", with a real date, or is \"## Unreleased\", and" \
    "2026-02-30 is none"
refuses_commit "sed -i '0,/steps-$version-linux/s//steps-9.9.9-linux/' README.md" \
    "README.md names another version than $version, at line"
refuses_commit "sed -i '0,/steps-$version-data/s//steps-1.0.0-data/' doc/pack.md" \
    "doc/pack.md names another version than $version, at line"
refuses_commit "sed -i '0,/The effect, ready to play/s//& (version 1.1.0)/' README.md" \
    "README.md names the earlier version 1.1.0, at line"
refuses_commit "sed -i 's/\"minecraft:marker\", //' pack/data/zelk/tags/entity_type/ndamage.json" \
    "doc/pack.md is not as its facts' homes make it: run \`cmake -P cmake/render.cmake\` and commit"
refuses_commit "sed -i '3s/ /\r/' doc/pack.md" "doc/pack.md has a CR at line 3"
refuses_commit "sed -i '0,/steps-$version-data/s//steps-1.0.0-data/' README.md &&
    sed -i 's/^## $version (.*)/## $version (2026-13-01)/' NEWS.md" \
    "README.md names another version than $version, at line" "release: NEWS.md:$heading: an entry starts" \
    "release: 2 problems above, each with its fix"
tomorrow=$(date -u -d tomorrow +%F)
refuses_commit "sed -i 's/^## $version (.*)/## $version ($tomorrow)/' NEWS.md && cmake -P cmake/render.cmake >/dev/null" \
    "NEWS.md: the entry $version is dated $tomorrow, after today"
refuses "sed -i '0,/^## $version /s//## Unreleased\n\n- A change.\n\n&/' NEWS.md && commit change && export CI=false" \
    'git reset -q --hard HEAD~1 && export CI=true' "NEWS.md starts with \"## Unreleased\": to release, rename it"
refuses_commit "sed -i 's/manual_date \"\${news_date}\"/manual_date \"\${news_date} + 1 day\"/' cmake/render.cmake &&
    cmake -P cmake/render.cmake >/dev/null" "doc/tarnivelle-steps.1 is dated "
refuses_commit "sed -i 's/^        \"| any machine, the ready data pack .*)$/        )/' cmake/render.cmake &&
    cmake -P cmake/render.cmake >/dev/null" "README.md's table of downloads lacks tarnivelle-steps-$version-data-pack.zip"
refuses_commit "sed -i '/^1.21.9 /i 1.21.8  85   function   1.21.6' cmake/game-releases" \
    "doc/pack.md is not as its facts' homes make it: run \`cmake -P cmake/render.cmake\` and commit"
refuses_commit "truncate -s -1 pack/data/zelk/function/tick.mcfunction" \
    "pack/data/zelk/function/tick.mcfunction does not end in a newline"
refuses_commit "sed -i 's/\"Release\", \"TARNIVELLE_STATIC\"/\"Debug\", \"TARNIVELLE_STATIC\"/' CMakePresets.json" \
    "platform linux-x86_64: its preset test builds Debug, not Release"
refuses_commit "echo 'linux-rv rv rv riscv64 g++' >> cmake/platforms" "platform linux-rv lacks its configure preset rv"
refuses_commit "git rm -q cmake/aarch64-linux-gnu.cmake" \
    "platform linux-aarch64: its preset linux-aarch64 does not configure: CMake's errors stand above" \
    "Could not find toolchain file:"
refuses_commit "sed -i 's/triplet aarch64-linux-gnu/triplet aarch64-linux-gun/' cmake/aarch64-linux-gnu.cmake" \
    "platform linux-aarch64: its preset linux-aarch64 does not configure: CMake's errors stand above" \
    "aarch64-linux-gun-g++"
refuses_commit "sed -i 's/ arm64 / ppc64 /' cmake/platforms && cmake -P cmake/render.cmake >/dev/null" \
    "platform linux-aarch64: its Debian architecture ppc64 is for powerpc64-linux-gnu, but its compiler aarch64-"
refuses_commit "sed -i 's/PROCESSOR armv7l/PROCESSOR arm/' cmake/arm-linux-gnueabihf.cmake" \
    "platform linux-armv7: CMAKE_SYSTEM_PROCESSOR arm (cmake/arm-linux-gnueabihf.cmake) names its downloads linux-arm,"
refuses_commit "sed -i -E 's/(,| or) .tarnivelle-steps-$version-linux-armv7.tar.gz.//' README.md" \
    "README.md is not as its facts' homes make it: run \`cmake -P cmake/render.cmake\` and commit"
refuses_commit "sed -i /^windows/d cmake/platforms" \
    "README.md is not as its facts' homes make it: run \`cmake -P cmake/render.cmake\` and commit"
refuses_commit "sed -i \"s|/armv7/')|/armhf/')|\" README.md" \
    "README.md: where uname -m says armv7l, its line" "takes the downloads of linux-armhf, not of linux-armv7"
build_preset='\"name\": \"linux-armv7\", \"inherits\": \"base\", \"configurePreset\"'
refuses_commit "sed -i '0,/$build_preset/{//d}' CMakePresets.json" \
    "platform linux-armv7 lacks its build preset linux-armv7 in CMakePresets.json"
passes_commit "sed -i '0,/^## $version /s//## Unreleased\n\n- A change.\n\n&/' NEWS.md" CI=true
passes_commit "sed -i '0,/^- /s//- The same mend as in 1.1.0 and 1.2.0. /' NEWS.md" CI=true

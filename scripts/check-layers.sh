#!/usr/bin/env bash
# Checks that the libraries of src/ keep the order of src/layers.txt (top down): no file includes
# a header of a folder listed above its own, no library lists such a folder's library among its
# dependencies, every folder with code is listed, and the layer lists of the README and of
# docs/architecture.md show the same order.
# --write: writes those two lists anew from src/layers.txt instead of checking them.
set -euo pipefail
cd "$(dirname "$0")/.."

layers_file=src/layers.txt
docs=(README.md docs/architecture.md)
failures=0

fail() {
  echo "check-layers: $*" >&2
  failures=$((failures + 1))
}

# The folders, top down, and their descriptions.
mapfile -t layer_lines < <(grep -E '^[a-z]' "$layers_file")
declare -A rank
folders=()
for line in "${layer_lines[@]}"; do
  folder=${line%% *}
  rank[$folder]=${#folders[@]}
  folders+=("$folder")
done

# The layer a path under src/ belongs to: the longest listed folder that holds it.
layer_of() {
  local dir=$1 best=""
  for folder in "${folders[@]}"; do
    case "$dir/" in
      "src/$folder/"*) [ ${#folder} -gt ${#best} ] && best=$folder ;;
    esac
  done
  echo "$best"
}

# The list the documents show: one line a folder, top down, between the layer markers.
layer_list() {
  echo '<!-- layers -->'
  echo '```'
  for line in "${layer_lines[@]}"; do
    folder=${line%% *}
    description=$(echo "${line#"$folder"}" | sed 's/^ *//')
    printf 'src/%-13s %s\n' "$folder/" "$description"
  done
  echo '```'
  echo '<!-- /layers -->'
}

write_layer_list() {
  local file=$1 list
  list=$(layer_list)
  awk -v list="$list" '
    /^<!-- layers -->$/ { print list; skipping = 1; next }
    /^<!-- \/layers -->$/ { skipping = 0; next }
    !skipping { print }' "$file" >"$file.tmp"
  mv "$file.tmp" "$file"
}

if [ "${1:-}" = "--write" ]; then
  for doc in "${docs[@]}"; do write_layer_list "$doc"; done
  exit 0
fi

for folder in "${folders[@]}"; do
  [ -d "src/$folder" ] || fail "$layers_file lists src/$folder, which does not exist"
done

# Every folder with code belongs to a listed layer.
while IFS= read -r dir; do
  [ -n "$(layer_of "$dir")" ] || fail "$dir holds code but is in no layer of $layers_file"
done < <(find src -name '*.cpp' -printf '%h\n' | sort -u)

# Includes: a quoted include names a header under src/ or beside the file.
while IFS= read -r file; do
  own=$(layer_of "$(dirname "$file")")
  [ -n "$own" ] || continue
  while IFS=: read -r number header; do
    if [ -e "src/$header" ]; then
      target=$(layer_of "$(dirname "src/$header")")
    elif [ -e "$(dirname "$file")/$header" ]; then
      continue
    else
      continue # a header of the build tools (tools/), not of a library
    fi
    [ -n "$target" ] || continue
    if [ "${rank[$target]}" -lt "${rank[$own]}" ]; then
      fail "$file:$number includes \"$header\": $target stands above $own"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(find src \( -name '*.cpp' -o -name '*.h' \) | sort)

# Libraries: each folder's velmora_<folder> may depend only on libraries below it.
declare -A folder_of_target
for folder in "${folders[@]}"; do
  folder_of_target[velmora_${folder//\//_}]=$folder
done
for folder in "${folders[@]}"; do
  cmake_file=src/$folder/CMakeLists.txt
  [ -e "$cmake_file" ] || {
    fail "src/$folder has no CMakeLists.txt"
    continue
  }
  deps=$(awk '/velmora_library\(/,/\)/' "$cmake_file" | tr -s '() \n' '\n' | grep -E '^velmora_' || true)
  for dep in $deps; do
    target=${folder_of_target[$dep]:-}
    [ -n "$target" ] || continue
    if [ "${rank[$target]}" -lt "${rank[$folder]}" ]; then
      fail "$cmake_file: velmora_${folder//\//_} depends on $dep: $target stands above $folder"
    fi
  done
done

expected=$(layer_list)
for doc in "${docs[@]}"; do
  shown=$(sed -n '/^<!-- layers -->$/,/^<!-- \/layers -->$/p' "$doc")
  if [ "$shown" != "$expected" ]; then
    fail "$doc does not show the layers of $layers_file (bash scripts/check-layers.sh --write)"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures problem(s)" >&2
  exit 1
fi
echo "check-layers: ${#folders[@]} layers in order"

#!/usr/bin/env bash
# Fails when a file includes a file of a higher layer, naming each such include. The folders, lowest layer
# first: a file may include from its own folder and from the folders before it. Tests and benchmarks stand
# on top, side by side. It reads the sources only; no build is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(platform hostlink pictures storage web engine plugin container exchange ui host "tests bench")
declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[i]}; do rank[$folder]=$i; done
done

folders=()
for folder in "${!rank[@]}"; do
  [[ -d $folder ]] && folders+=("$folder")
done

status=0
while IFS=: read -r file line text; do
  from=${file%%/*}
  target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
  to=${target%%/*}
  # Includes without a folder name a file beside the includer.
  [[ $target == */* && -n ${rank[$to]:-} ]] || continue
  if (( rank[$to] > rank[$from] )); then
    echo "$file:$line: includes \"$target\": $to/ is a higher layer than $from/" >&2
    status=1
  fi
done < <(grep -rnE --include='*.h' --include='*.c' --include='*.cpp' \
           '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" | sort)

if (( status == 0 )); then
  echo "layers: no include runs upwards"
fi
exit "$status"

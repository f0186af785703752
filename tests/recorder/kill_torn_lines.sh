#!/usr/bin/env bash
# Kills a fast recording with SIGKILL 100 times at random moments and checks
# that the record file never holds a torn line: the file ends with a line
# end, and every data line has all of its 25 fields.
# Usage: kill_torn_lines.sh WRITER [RUNS]
set -euo pipefail
writer=$1
runs=${2:-100}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Prints "bad data" for a file: data lines short of fields, and whether
# the file ends without a line end; returns 1 when anything is torn.
check_file() {
  local file=$1 counts bad_lines data_lines last
  counts=$(awk -v RS='\r\n' '
    /^\*/ { lines++; if (gsub(/;/, ";") != 25) bad++ }
    END { print bad + 0 " " lines + 0 }' "$file")
  read -r bad_lines data_lines <<<"$counts"
  last=$(tail -c 2 "$file" | od -An -c | tr -d ' ')
  echo "$bad_lines $data_lines"
  [ "$last" = '\r\n' ] && [ "$bad_lines" -eq 0 ]
}

# The check itself must see a torn line.
printf '*;0;12:00:00;;1.000000;1;1;1;1;1;1;1;1;1;;1.000000;1;1;1;1;1;1;1;1;1;\r\n*;1;12:0' >"$scratch/torn.csv"
if check_file "$scratch/torn.csv" >/dev/null; then
  echo "the check does not see a torn line" >&2
  exit 1
fi

torn=0
total=0
for ((i = 1; i <= runs; i++)); do
  file="$scratch/Run-$i.CSV"
  "$writer" "$file" &
  pid=$!
  # Recording has begun (the header and a data line are there, at most 5 s
  # on a busy machine), then 2 to 40 ms more before the kill.
  for ((w = 0; w < 5000; w++)); do
    [ -f "$file" ] && [ "$(stat -c %s "$file")" -gt 1200 ] && break
    sleep 0.001
  done
  sleep "0.0$(printf '%02d' $((RANDOM % 39 + 2)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ ! -s "$file" ]; then
    echo "run $i: no file" >&2
    torn=$((torn + 1))
    continue
  fi
  if ! result=$(check_file "$file"); then
    echo "run $i: torn line (bad and data lines: $result)" >&2
    torn=$((torn + 1))
  fi
  total=$((total + ${result#* }))
  rm -f "$file"
done
echo "$runs kills, $total data lines, $torn torn files"
[ "$torn" -eq 0 ]

#!/usr/bin/env bash
# The XML parser's target alone: scripts/fuzz-xml.sh [seconds=60] [build-dir=build/fuzz]
exec "$(dirname "$0")/fuzz.sh" "${1:-60}" "${2:-build/fuzz}" xml

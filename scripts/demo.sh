#!/usr/bin/env bash
# Copies the bundled example into the build tree and runs the solver on it.
set -euo pipefail
build=${1:-build/default}
echo "tqs built at $build/cli/tqs"

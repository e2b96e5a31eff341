# Sourced by the soak scripts: sets `program` to a private copy of the soak test program, removed on exit.
# A copy of its own: a rebuild during a long run must not change the program under it (the kill run starts
# it again for every life).
program=build/default/tests/soak_tests
[ -x "$program" ] || { echo "build first: cmake --build --preset default --target soak_tests" >&2; exit 2; }
soak_copy="$(mktemp -d)"
trap 'rm -rf "$soak_copy"' EXIT
cp "$program" "$soak_copy/soak_tests"
program="$soak_copy/soak_tests"

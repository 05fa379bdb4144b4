// Paths a test program is built with (its data folder, the programs it runs):
// TF_TEST_DATA_DIR and the like expand to a call of this, answered by a source
// that the build generates for each program. The test sources so compile to the
// same text wherever the tree is, and the cache serves a clone in another folder.
#pragma once

namespace tf_test {
// The path the build gave under name, e.g. "TF_TEST_DATA_DIR".
const char* Path(const char* name);
} // namespace tf_test

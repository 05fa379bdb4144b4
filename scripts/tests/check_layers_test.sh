#!/usr/bin/env bash
# The layer check on a small tree with the repository's own layers: a tree that
# keeps them passes; each kind of include against them fails, and says where.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts"
  cp "$here/check-layers.sh" "$here/layers.txt" "$work/tree/scripts/"
  cd "$work/tree"
  mkdir -p platform/files foundation/text scene/graph scene/actions app/shell tools/core scene/tests
  echo '#include <string>' > platform/files/pfFiles.h
  echo '#include "platform/files/pfFiles.h"' > foundation/text/CqvString.h
  printf '#include "foundation/text/CqvString.h"\n#include "platform/files/pfFiles.h"\n' > scene/graph/CsgGroup.h
  echo '#include "scene/graph/CsgGroup.h"' > scene/actions/CsgExtrudeAction.h
  echo '#include "scene/actions/CsgExtrudeAction.h"' > tools/core/CtfTool.h
  echo '#include "tools/core/CtfTool.h"' > app/shell/CtfApp.h
  # Sub-folders of a sub-folder, and of a folder that is not split itself.
  mkdir -p calibration/graph/nodes calibration/graph/residuals converters/w3d/base converters/w3d/scene converters/exporter
  echo '#include <vector>' > calibration/graph/nodes/CqvENode.h
  echo '#include "calibration/graph/nodes/CqvENode.h"' > calibration/graph/residuals/CqvNodeShot.h
  echo '#include <cstdint>' > converters/w3d/base/IFXTypes.h
  echo '#include "converters/w3d/base/IFXTypes.h"' > converters/w3d/scene/CIFXNode.h
  echo '#include "converters/w3d/scene/CIFXNode.h"' > converters/exporter/CGenericTranslator.h
  # Tests may reach higher to build a fixture.
  echo '#include "app/shell/CtfApp.h"' > scene/tests/FixtureTest.cpp
}

expect() {  # expect pass|fail TEXT: runs the check, compares outcome and output
  local want=$1 text=$2 out rc=0
  out=$(bash scripts/check-layers.sh . 2>&1) || rc=$?
  if [[ $want == pass && $rc -ne 0 ]] || [[ $want == fail && $rc -eq 0 ]]; then
    echo "expected $want, got rc=$rc: $out"; exit 1
  fi
  if [[ -n $text && $out != *"$text"* ]]; then
    echo "expected output to name '$text', got: $out"; exit 1
  fi
}

make_tree; expect pass ""
make_tree; echo '#include "app/shell/CtfApp.h"' >> foundation/text/CqvString.h
expect fail "foundation/text/CqvString.h:2: foundation/ includes app/"
make_tree; echo '#include "scene/actions/CsgExtrudeAction.h"' >> scene/graph/CsgGroup.h
expect fail "scene/graph/CsgGroup.h:3: scene/graph/ includes scene/actions/"
make_tree; echo '#include "scene/CsgGroup.h"' >> scene/actions/CsgExtrudeAction.h
expect fail "includes outside the sub-folders (scene/CsgGroup.h)"
make_tree; echo '#include "foundation/text/CqvString.h"' > scene/CsgLoose.h
expect fail "scene/ itself: code outside the sub-folders"
make_tree; echo '#include "calibration/graph/residuals/CqvNodeShot.h"' >> calibration/graph/nodes/CqvENode.h
expect fail "calibration/graph/nodes/CqvENode.h:2: calibration/graph/nodes/ includes calibration/graph/residuals/"
make_tree; echo '#include "converters/w3d/scene/CIFXNode.h"' >> converters/w3d/base/IFXTypes.h
expect fail "converters/w3d/base/IFXTypes.h:2: converters/w3d/base/ includes converters/w3d/scene/"
make_tree; echo '#include <vector>' > calibration/graph/CqvLoose.h
expect fail "calibration/graph/ itself: code outside the sub-folders"
make_tree; mkdir -p converters/w3d/loose; echo '' > converters/w3d/loose/x.h
expect fail "converters/w3d/loose/: code outside the sub-folders"
make_tree; mkdir -p newfolder; echo '' > newfolder/x.h
expect fail "newfolder/: no line in scripts/layers.txt"
echo "layer check: passes a layered tree, fails each planted include"

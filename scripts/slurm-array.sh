#!/usr/bin/env bash
# A 10 000-run retrained null of the demonstration study spread over a
# Slurm cluster: one array task per share, then one merge.
#
#   sbatch --array=1-100 scripts/slurm-array.sh          # 100 shares of 100 runs
#   build/release/bin/kestrova merge shares/share-*.json > result.json
#
# Every share runs the same study (same files, options and seed) and only its
# own null runs, so the merged figures are those of one whole run, to the
# bit. Change STUDY_ARGS for other files or checks (--placebo R, --folds K
# --repeats R); keep them the same for every share.
#SBATCH --job-name=kestrova-null
#SBATCH --output=shares/slurm-%A_%a.log
#SBATCH --cpus-per-task=4
#SBATCH --time=02:00:00
set -euo pipefail

KESTROVA=${KESTROVA:-build/release/bin/kestrova}
SHARES=${SLURM_ARRAY_TASK_COUNT:?run this script as a Slurm job array (sbatch --array=1-N)}
SHARE=${SLURM_ARRAY_TASK_ID:?run this script as a Slurm job array (sbatch --array=1-N)}
STUDY_ARGS=${STUDY_ARGS:-"--charts build/release/bin/earthqk.TSJ --model build/release/bin/earthqk.HYP --seed 1 --null-runs 10000"}

mkdir -p shares
# shellcheck disable=SC2086  # STUDY_ARGS is a list of words
"$KESTROVA" study $STUDY_ARGS --threads "${SLURM_CPUS_PER_TASK:-1}" \
  --shard "$SHARE/$SHARES" > "shares/share-$SHARE.json.part"
mv "shares/share-$SHARE.json.part" "shares/share-$SHARE.json"

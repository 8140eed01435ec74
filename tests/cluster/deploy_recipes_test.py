#!/usr/bin/python3
"""The recipes of deploy/ say what the engines need: the Kubernetes Job's
manifest, parsed, is an Indexed Job whose pods retry exit 75 and fail their
index on 1 or 2, with the shard count its completions; the Slurm script is a
throttled array; the image is Debian 12 with lumora's package.
    deploy_recipes_test.py DEPLOY_DIR
There is no Kubernetes cluster here: the manifest is checked, not run."""

import os
import re
import sys
import unittest

try:
    import yaml
except ImportError:
    if os.environ.get("CI") == "true":
        raise
    print("SKIP: the manifest check needs python3-yaml (scripts/packages.txt)")
    sys.exit(77)

DEPLOY = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../deploy")


def read(*path):
    with open(os.path.join(DEPLOY, *path), encoding="utf-8") as f:
        return f.read()


# Kubernetes' field for an object's wanted state, a pod template's too.
WANTED_STATE = "\u0073pec"


class KubernetesJob(unittest.TestCase):
    def setUp(self):
        documents = list(yaml.safe_load_all(read("kubernetes", "greetings-job.yaml")))
        self.assertEqual(len(documents), 1)
        self.job = documents[0]
        self.job_settings = self.job[WANTED_STATE]
        self.pod = self.job_settings["template"][WANTED_STATE]
        self.assertEqual(len(self.pod["containers"]), 1)
        self.container = self.pod["containers"][0]

    def test_an_indexed_job_with_a_retry_limit_per_index(self):
        self.assertEqual(self.job["apiVersion"], "batch/v1")
        self.assertEqual(self.job["kind"], "Job")
        self.assertEqual(self.job_settings["completionMode"], "Indexed")
        self.assertIsInstance(self.job_settings["completions"], int)
        self.assertGreater(self.job_settings["completions"], 0)
        self.assertIsInstance(self.job_settings["backoffLimitPerIndex"], int)
        self.assertGreater(self.job_settings["backoffLimitPerIndex"], 0)
        self.assertLessEqual(self.job_settings.get("parallelism", 1), self.job_settings["completions"])
        # A pod failure policy needs pods that are never restarted in place.
        self.assertEqual(self.pod["restartPolicy"], "Never")

    def test_exit_75_is_retried_and_1_or_2_fail_the_index(self):
        actions = {}
        for rule in self.job_settings["podFailurePolicy"]["rules"]:
            codes = rule.get("onExitCodes")
            if not codes:
                continue
            self.assertEqual(codes["operator"], "In")
            self.assertEqual(codes["containerName"], self.container["name"])
            for code in codes["values"]:
                self.assertNotIn(code, actions, "exit %d in two rules" % code)
                actions[code] = rule["action"]
        self.assertEqual(actions, {75: "Count", 1: "FailIndex", 2: "FailIndex"})

    def test_each_pod_takes_its_shard_of_completions(self):
        args = self.container["args"]
        self.assertEqual(args[args.index("--shard") + 1], "auto")
        env = {e["name"]: e["value"] for e in self.container["env"]}
        self.assertEqual(env["LUMORA_SHARD_COUNT"], str(self.job_settings["completions"]))

    def test_the_list_and_the_output_are_on_a_shared_volume(self):
        args = self.container["args"]
        volumes = {v["name"]: v for v in self.pod["volumes"]}
        mounts = {m["mountPath"]: m["name"] for m in self.container["volumeMounts"]}
        for option in ("--list", "--out-dir"):
            path = args[args.index(option) + 1]
            mount = [m for m in mounts if path.startswith(m.rstrip("/") + "/")]
            self.assertEqual(len(mount), 1, "%s %s is on no volume" % (option, path))
            self.assertIn(mounts[mount[0]], volumes)
        self.assertTrue(self.container["image"])


class SlurmAndImage(unittest.TestCase):
    def test_the_slurm_script_is_a_throttled_array_of_shards(self):
        script = read("slurm", "greetings.sbatch")
        self.assertRegex(script, re.compile(r"^#SBATCH --array=\d+-\d+%\d+$", re.M))
        self.assertIn("--shard auto", script)

    def test_the_image_is_debian_12_with_the_package(self):
        containerfile = read("Containerfile")
        self.assertRegex(containerfile, re.compile(r"^FROM debian:12", re.M))
        self.assertRegex(containerfile, re.compile(r"apt-get install .*lumora_\*\.deb"))
        self.assertRegex(containerfile, re.compile(r'^ENTRYPOINT \["lumora-render"\]', re.M))

    def test_the_parallel_line_keeps_a_joblog_and_resumes_failed_shards(self):
        script = read("parallel", "greetings.sh")
        self.assertIn("--joblog", script)
        self.assertIn("--resume-failed", script)


if __name__ == "__main__":
    unittest.main()

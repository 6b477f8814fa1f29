"""The faults a test queues for a stand-in service: a JSON list in a file, the
first taken off for each connection ("ok" when none is left)."""
import json


def next_fault(faults_path, lock):
    with lock:
        try:
            with open(faults_path, encoding='utf-8') as f:
                faults = json.load(f)
        except (OSError, ValueError):
            faults = []
        if not faults:
            return 'ok'
        with open(faults_path, 'w', encoding='utf-8') as f:
            json.dump(faults[1:], f)
        return faults[0]

// The progress notifiers shared by the publishing unfolder and extractor.
#pragma once

namespace tx {

// Publishes a query; false when a subscriber answered it with 8.
bool AskToContinue();
// Counts one step and publishes a step notifier when the interval is full.
void CountStep(int& counter, int interval);

} // namespace tx

// A library in the second library's place that lacks its NFC-e entry.
extern "C" __attribute__((visibility("default"))) int KV410_iImprimirOutraCoisa(void) { return 5; }

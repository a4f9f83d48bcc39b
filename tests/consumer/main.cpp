// The consumer's program: its uses of the library, in consumer.cpp, run from main.

int run_consumer();

int main() { return run_consumer(); }

# The two commands of this project:
#   make run    install what is missing, build, start the game
#   make test   install what is missing, build, run every test

BUILD := build

.PHONY: run test package bench deps build

run: build
	@scripts/run.sh $(BUILD)/TovrelP

test: build
	scripts/test.sh $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	bench/run.sh

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD)

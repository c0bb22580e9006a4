// The sixteen vehicle templates: one per `vehicle` value, each built the way the crash code
// expects (a pairing, a vehicle root with its collider, wheels on joints, pieces that can break
// off) and seated with the rider's riding posture.

#include <map>
#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/assets.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/wheel_joint_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/stick_posture.h"
#include "game/data/vehicle.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/stickman.h"
#include "tests/support_game/game_test.h"

namespace {

using game::stick_posture;
using game::vehicle;

// The enum's registered name for a value. It serves as the template's file name, as the expected
// name of the built root and as the trace label of a failing case.
std::string NameOf(int value) {
    return engine::EnumNames<vehicle>().NameOf(value);
}

// The posture each template's rider must start in. The test looks values up with at(), which
// throws for a missing key, so a new vehicle value needs a row here. Postures may repeat:
// rockettruck shares the truck's and deadtruck shares truck_vip's.
const std::map<vehicle, stick_posture> kSeats = {
    {vehicle::bed, stick_posture::ride_bed},
    {vehicle::shop_cart, stick_posture::ride_shopping_cart},
    {vehicle::chair, stick_posture::ride_chair},
    {vehicle::scooter, stick_posture::ride_scooter},
    {vehicle::skate, stick_posture::ride_skate_board},
    {vehicle::table, stick_posture::ride_table},
    {vehicle::bike, stick_posture::ride_bike},
    {vehicle::bike_vip, stick_posture::ride_bike2},
    {vehicle::rocket, stick_posture::ride_rocket},
    {vehicle::motobike, stick_posture::ride_motobike1},
    {vehicle::motobike_vip, stick_posture::ride_motobike2},
    {vehicle::rocketcar, stick_posture::drive_car1},
    {vehicle::truck, stick_posture::ride_truck},
    {vehicle::truck_vip, stick_posture::ride_truck2},
    {vehicle::rockettruck, stick_posture::ride_truck},
    {vehicle::deadtruck, stick_posture::ride_truck2},
};

// Loads and builds templates one at a time. Build hands the caller a detached root, and the caller
// destroys it with world_destroy once its checks are done.
class VehicleTemplatesTest : public testing_support::GameTest {
public:
    /// Builds the template of `value` detached (nothing wakes), with its load errors.
    engine::GameObject* Build(int value, engine::AssetErrors& errors) {
        const std::string path = "templates/vehicles/" + NameOf(value) + ".json";
        auto prefab = engine::Assets::Load<engine::Prefab>(path, errors);
        // A template that fails to load gives null, with the reasons left in errors, so callers
        // assert on the root before they use it.
        if (!prefab) return nullptr;
        return prefab->BuildDetached(errors);
    }
    static void world_destroy(engine::GameObject* root) {
        // Removes the root at once instead of waiting for a later frame; these tests never run
        // one.
        engine::World::current()->DestroyImmediate(root);
    }
};

TEST_F(VehicleTemplatesTest, EveryVehicleValueHasASoundTemplate) {
    // Value 0 is left out and has no row in kSeats; kVehicleCount is an exclusive bound.
    for (int value = 1; value < game::kVehicleCount; ++value) {
        SCOPED_TRACE(NameOf(value));
        engine::AssetErrors errors;
        engine::GameObject* root = Build(value, errors);
        ASSERT_NE(root, nullptr);
        // GoogleTest evaluates the streamed message only on failure, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << errors.messages().front();
        // The spawner and the gas button read the instance's name.
        EXPECT_EQ(root->name(), NameOf(value));

        auto* pairing = root->GetComponent<game::StickVehicle>();
        ASSERT_NE(pairing, nullptr);
        // A second list keeps what the Validate calls report apart from what loading and building
        // reported.
        engine::AssetErrors own;
        pairing->Validate(own);
        pairing->vehicle->Validate(own);
        EXPECT_TRUE(own.empty()) << own.messages().front();

        game::Vehicle* ride = pairing->vehicle.get();
        ASSERT_NE(ride, nullptr);
        EXPECT_EQ(ride->transform()->parent(), root->transform());
        EXPECT_TRUE(ride->game_object()->CompareTag("vehicle"));
        EXPECT_NE(ride->GetComponent<engine::Rigidbody2D>(), nullptr);
        EXPECT_NE(ride->GetComponent<engine::Collider2D>(), nullptr);
        EXPECT_TRUE(ride->par_break_part);
        EXPECT_TRUE(ride->impact_par);
        EXPECT_TRUE(ride->dead_par);

        game::Stickman* rider = pairing->stickman.get();
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(rider->transform()->parent(), root->transform())
            << "the rider waits for its pairing to seat it";
        // The posture is compared by value against the table, so a template with a valid but wrong
        // riding posture fails too.
        EXPECT_EQ(rider->init_posture, kSeats.at(static_cast<vehicle>(value)));
        ASSERT_TRUE(rider->posture);
        // The chosen posture must also exist in the posture data the rider refers to; the enum
        // value alone would give it no pose to take.
        EXPECT_NE(rider->posture->Find(rider->init_posture), nullptr);
        world_destroy(root);
    }
}

TEST_F(VehicleTemplatesTest, WheelsAreJointedBodiesAndPiecesCanBreakOff) {
    for (int value = 1; value < game::kVehicleCount; ++value) {
        SCOPED_TRACE(NameOf(value));
        engine::AssetErrors errors;
        engine::GameObject* root = Build(value, errors);
        ASSERT_NE(root, nullptr);
        game::Vehicle* ride = root->GetComponent<game::StickVehicle>()->vehicle.get();
        int wheels = 0;
        int pieces = 0;
        for (engine::Transform* child : ride->transform()->children()) {
            engine::GameObject* g = child->game_object();
            // Wheels are told from pieces by name alone: a direct child with "wheel" anywhere in
            // its name is held to the wheel rules. Deeper descendants are not visited.
            if (g->name().find("wheel") != std::string::npos) {
                ++wheels;
                auto* body = g->GetComponent<engine::Rigidbody2D>();
                EXPECT_NE(body, nullptr) << g->name();
                EXPECT_NE(g->GetComponent<engine::CircleCollider2D>(), nullptr) << g->name();
                bool jointed = false;
                // The joints sit on the vehicle's object and point at the wheel bodies, so the
                // search runs over the vehicle's joints. One joint connected to this wheel's body
                // is enough.
                for (auto* joint : ride->game_object()->GetComponents<engine::WheelJoint2D>()) {
                    jointed |= joint->connected_body() == body;
                }
                EXPECT_TRUE(jointed) << g->name() << " is held by a wheel joint on the vehicle";
                // Fatal, because the next line takes child 0 of the wheel. That child carries the
                // sprite, apart from the body that physics turns.
                ASSERT_GT(child->child_count(), 0) << "the spinning picture";
                EXPECT_NE(child->GetChild(0)->GetComponent<engine::SpriteRenderer>(), nullptr);
            } else if (g->GetComponent<engine::Collider2D>()) {
                // A piece is a direct child with a collider that is not named as a wheel. Children
                // with neither mark, such as plain pictures or effects, count as nothing.
                ++pieces;
                EXPECT_EQ(g->GetComponent<engine::Rigidbody2D>(), nullptr)
                    << g->name() << " must have no body so that it breaks off";
                EXPECT_NE(g->GetComponent<engine::SpriteRenderer>(), nullptr) << g->name();
            }
        }
        // Only the rocket goes without wheels; each other vehicle needs exactly two.
        const bool wheel_less = static_cast<vehicle>(value) == vehicle::rocket;
        EXPECT_EQ(wheels, wheel_less ? 0 : 2);
        EXPECT_GE(pieces, 2);
        world_destroy(root);
    }
}

TEST_F(VehicleTemplatesTest, VipVariantsAreFasterOrHeavierThanTheirBase) {
    const std::pair<vehicle, vehicle> kPairs[] = {
        {vehicle::bike, vehicle::bike_vip},
        {vehicle::motobike, vehicle::motobike_vip},
        {vehicle::truck, vehicle::truck_vip},
    };
    for (const auto& [base, vip] : kPairs) {
        SCOPED_TRACE(NameOf(static_cast<int>(vip)));
        engine::AssetErrors errors;
        engine::GameObject* a = Build(static_cast<int>(base), errors);
        engine::GameObject* b = Build(static_cast<int>(vip), errors);
        ASSERT_TRUE(a && b);
        auto* pa = a->GetComponent<game::StickVehicle>();
        auto* pb = b->GetComponent<game::StickVehicle>();
        const float mass_a = pa->vehicle->GetComponent<engine::Rigidbody2D>()->mass();
        const float mass_b = pb->vehicle->GetComponent<engine::Rigidbody2D>()->mass();
        // At least one of gas force and mass must be strictly higher, and the next two checks
        // forbid either from being lower. A variant with equal force and equal mass fails here;
        // one with more force but less mass passes here and fails on the mass check.
        EXPECT_TRUE(pb->gas_force_x > pa->gas_force_x || mass_b > mass_a);
        EXPECT_GE(pb->gas_force_x, pa->gas_force_x);
        EXPECT_GE(mass_b, mass_a);
        world_destroy(a);
        world_destroy(b);
    }
}

TEST_F(VehicleTemplatesTest, ValidationNamesWhatAPairingLacks) {
    engine::AssetErrors errors;
    engine::GameObject* root = Build(static_cast<int>(vehicle::bike), errors);
    ASSERT_NE(root, nullptr);
    auto* pairing = root->GetComponent<game::StickVehicle>();
    // Swaps in a posture that is not a riding one on an otherwise complete pairing, so exactly one
    // message is expected.
    pairing->stickman->init_posture = stick_posture::pose2;
    engine::AssetErrors wrong_seat;
    pairing->Validate(wrong_seat);
    ASSERT_EQ(wrong_seat.messages().size(), 1u);
    EXPECT_NE(wrong_seat.messages()[0].find("riding posture"), std::string::npos);

    pairing->stickman.reset();
    pairing->vehicle.reset();
    engine::AssetErrors missing;
    // With both references empty there are exactly two messages: the posture complaint from above
    // must not be added when there is no rider to ask.
    pairing->Validate(missing);
    EXPECT_EQ(missing.messages().size(), 2u);
    world_destroy(root);

    // A vehicle component on an object with nothing else: no body, no collider, no effects and no
    // tag set. One Validate call must report all of these instead of stopping at the first.
    engine::GameObject* bare = engine::World::current()->CreateDetached("vehicle");
    auto* ride = bare->AddComponent<game::Vehicle>();
    engine::AssetErrors empty;
    ride->Validate(empty);
    // Joins the messages so that each check below can search for its words without depending on
    // their order, and so that a failure prints the whole list.
    const std::string all = [&] {
        std::string joined;
        for (const auto& m : empty.messages()) joined += m + "\n";
        return joined;
    }();
    EXPECT_NE(all.find("Rigidbody2D"), std::string::npos) << all;
    EXPECT_NE(all.find("collider on its root"), std::string::npos) << all;
    EXPECT_NE(all.find("spark"), std::string::npos) << all;
    EXPECT_NE(all.find("tagged"), std::string::npos) << all;
}

}  // namespace

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>share_redesign_text</source>
        <extracomment>The share text, filled with the Play link first and the App Store link second</extracomment>
        <translation>I send messages to any number with Velomi, without saving the contact first. Get it for Android: %1$@ or for iPhone: %2$@</translation>
    </message>
    <message>
        <source>Not now</source>
        <extracomment>Dismiss the startup announcement dialog</extracomment>
        <translation>Not now</translation>
    </message>
    <message>
        <source>Edit message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add some text first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velomi Texts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reusable messages for everyday situations.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swipe left on a message to edit or delete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No messages yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save messages you use often. They’ll appear here and on the Send screen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create first message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No messages in this category yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marketplace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running Late</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Business</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delivery &amp; Pickup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appointments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thank You</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow-Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Travel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose an app and open the chat.</source>
        <extracomment>How-to step body</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a phone number to choose an app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search country or code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap a message to insert it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No messages yet. Create one in My Messages.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp isn’t installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download WhatsApp and try again, or use SMS instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velomi</source>
        <extracomment>How-to hero title
----------
App name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send a message without saving a contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a number, choose an app, and open the chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New: My Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can now save your own messages and use them instantly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message (optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a phone number</source>
        <extracomment>How-to step title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a country code and enter the number.</source>
        <extracomment>How-to step body</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a message</source>
        <extracomment>How-to step title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a message or insert one from My Messages.</source>
        <extracomment>How-to step body</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the chat</source>
        <extracomment>How-to step title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to use</source>
        <extracomment>How-to screen title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send messages without saving contacts</source>
        <extracomment>How-to hero subtitle</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STEP %d</source>
        <extracomment>How-to step label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default country code</source>
        <extracomment>Settings row title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the country code used when the app starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Country Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Current Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn’t send email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your device can’t send email. Check your email settings and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manually selected</source>
        <extracomment>Default country code source</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current region</source>
        <extracomment>Default country code source</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current region: %@</source>
        <extracomment>Default country code source</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restricted</source>
        <extracomment>Tracking authorization status</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not allowed</source>
        <extracomment>Tracking authorization status</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed</source>
        <extracomment>Tracking authorization status</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not asked yet</source>
        <extracomment>Tracking authorization status</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Velomi</source>
        <extracomment>Settings row title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help others send messages faster.</source>
        <extracomment>Settings row subtitle</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messaging</source>
        <extracomment>Settings section title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp Business</source>
        <extracomment>Settings row title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show as a sending option when installed.</source>
        <extracomment>Settings row subtitle</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <extracomment>Settings section title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personalized ads</source>
        <extracomment>Settings row title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control whether ads are personalized.</source>
        <extracomment>Settings row subtitle</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <extracomment>Settings section title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How it works</source>
        <extracomment>Settings row title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See how Velomi works.</source>
        <extracomment>Settings row subtitle</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send feedback</source>
        <extracomment>Settings row title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report an issue or suggest a feature.</source>
        <extracomment>Settings row subtitle</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <extracomment>Settings section title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App version</source>
        <extracomment>Settings row title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn’t send SMS</source>
        <extracomment>Alert title when no program on the desktop takes SMS links</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No SMS application is set up on this computer. Set one up for SMS links and try again.</source>
        <extracomment>Alert message when no program on the desktop takes SMS links</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear text</source>
        <extracomment>Screen-reader name of the × button that empties a text field</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calling code %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calling code %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn’t save the message</source>
        <extracomment>Alert title when the saved messages could not be written; the alert&apos;s message is the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn’t open WhatsApp</source>
        <extracomment>Alert title when the desktop has no program to open the chat link with</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser is set up on this computer. Open this link in one by hand:
%@</source>
        <extracomment>Alert message when the desktop has no program to open the chat link with; %@ is the link</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message too long</source>
        <extracomment>Alert title when the message makes the chat link longer than the desktop takes</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message is too long to open in a chat. Shorten it and try again.</source>
        <extracomment>Alert message when the message makes the chat link longer than the desktop takes</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Templates</name>
    <message>
        <source>marketplace_still_available</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! Is this item still available? I’m interested.</translation>
    </message>
    <message>
        <source>marketplace_more_photos</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! Could you send me a few more photos, please?</translation>
    </message>
    <message>
        <source>marketplace_condition</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hello! Could you tell me a bit more about the condition? Any scratches or wear?</translation>
    </message>
    <message>
        <source>marketplace_best_price</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi there! Would you consider a lower price? I can pick it up today.</translation>
    </message>
    <message>
        <source>marketplace_pickup_time</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Great, I’ll take it! When would be a good time to pick it up?</translation>
    </message>
    <message>
        <source>marketplace_yes_available</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thanks for your interest! Yes, it’s still available.</translation>
    </message>
    <message>
        <source>marketplace_sold</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Sorry, this item has just been sold. Thanks for asking!</translation>
    </message>
    <message>
        <source>running_late_ten_minutes</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! I’m running about 10 minutes late. Sorry for the wait!</translation>
    </message>
    <message>
        <source>running_late_traffic</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Stuck in traffic. I’ll be there as soon as I can.</translation>
    </message>
    <message>
        <source>running_late_on_my_way</source>
        <extracomment>Predefined template message</extracomment>
        <translation>On my way! I’ll be there shortly.</translation>
    </message>
    <message>
        <source>running_late_new_time</source>
        <extracomment>Predefined template message</extracomment>
        <translation>So sorry, I’m delayed. I should be there in about 20 minutes.</translation>
    </message>
    <message>
        <source>running_late_start_without_me</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Running late, please go ahead and start without me.</translation>
    </message>
    <message>
        <source>running_late_parking</source>
        <extracomment>Predefined template message</extracomment>
        <translation>I’m here, just looking for parking. Be right there!</translation>
    </message>
    <message>
        <source>business_thanks_for_contacting</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thank you for contacting us! How can we help you today?</translation>
    </message>
    <message>
        <source>business_opening_hours</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! We’re open Monday to Friday, 9 am to 6 pm. Feel free to drop by.</translation>
    </message>
    <message>
        <source>business_quote</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thanks for your request. We’ll send you a quote within one business day.</translation>
    </message>
    <message>
        <source>business_missed_call</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Sorry we missed your call. When is a good time to call you back?</translation>
    </message>
    <message>
        <source>business_payment_received</source>
        <extracomment>Predefined template message</extracomment>
        <translation>We’ve received your payment. Thank you for your business!</translation>
    </message>
    <message>
        <source>business_order_ready</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Good news: your order is ready!</translation>
    </message>
    <message>
        <source>delivery_out_for_delivery</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! Your order is out for delivery and should arrive today.</translation>
    </message>
    <message>
        <source>delivery_at_door</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi, I’m at your door with your delivery.</translation>
    </message>
    <message>
        <source>delivery_confirm_address</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Could you please confirm your delivery address?</translation>
    </message>
    <message>
        <source>delivery_left_with_neighbour</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Your package was left with your neighbour.</translation>
    </message>
    <message>
        <source>delivery_ready_for_pickup</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Your order is ready for pickup. See you soon!</translation>
    </message>
    <message>
        <source>delivery_outside_for_pickup</source>
        <extracomment>Predefined template message</extracomment>
        <translation>I’m outside for the pickup. Could you come down?</translation>
    </message>
    <message>
        <source>appointment_reminder</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Friendly reminder of your appointment tomorrow. See you then!</translation>
    </message>
    <message>
        <source>appointment_please_confirm</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! Could you please confirm your appointment by replying to this message?</translation>
    </message>
    <message>
        <source>appointment_booked</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Your appointment is booked. Looking forward to seeing you!</translation>
    </message>
    <message>
        <source>appointment_availability</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! Which days and times work best for you this week?</translation>
    </message>
    <message>
        <source>appointment_reschedule</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Something came up. Could we reschedule our appointment?</translation>
    </message>
    <message>
        <source>appointment_cancel</source>
        <extracomment>Predefined template message</extracomment>
        <translation>I’m sorry, I need to cancel our appointment. Can we find another time?</translation>
    </message>
    <message>
        <source>thank_you_for_help</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thank you so much for your help!</translation>
    </message>
    <message>
        <source>thank_you_for_gift</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thank you for the lovely gift. It made my day!</translation>
    </message>
    <message>
        <source>thank_you_for_coming</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thank you for coming! It was great to see you.</translation>
    </message>
    <message>
        <source>thank_you_for_quick_reply</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thanks for the quick reply!</translation>
    </message>
    <message>
        <source>thank_you_for_patience</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thank you for your patience. I really appreciate it.</translation>
    </message>
    <message>
        <source>thank_you_for_choosing_us</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Thanks for choosing us. We hope to see you again soon!</translation>
    </message>
    <message>
        <source>follow_up_checking_in</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! Just checking in on my earlier message.</translation>
    </message>
    <message>
        <source>follow_up_any_update</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hello! Is there any update on this?</translation>
    </message>
    <message>
        <source>follow_up_after_meeting</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Great talking with you today! Let me know if you have any questions.</translation>
    </message>
    <message>
        <source>follow_up_documents</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Just a reminder to send over the documents when you get a chance.</translation>
    </message>
    <message>
        <source>follow_up_still_interested</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Are you still interested? I’m happy to answer any questions.</translation>
    </message>
    <message>
        <source>follow_up_next_steps</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Following up on our conversation. What are the next steps?</translation>
    </message>
    <message>
        <source>travel_landed</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Just landed! I’ll message you once I’m out of the airport.</translation>
    </message>
    <message>
        <source>travel_arrived_hotel</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Arrived safely at the hotel. Talk soon!</translation>
    </message>
    <message>
        <source>travel_airport_pickup</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hi! Could you pick me up at the airport? My flight lands at 6 pm.</translation>
    </message>
    <message>
        <source>travel_check_in</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Hello! What time is check-in, and can we drop off our bags early?</translation>
    </message>
    <message>
        <source>travel_boarding</source>
        <extracomment>Predefined template message</extracomment>
        <translation>Boarding now. Talk to you when I land!</translation>
    </message>
    <message>
        <source>travel_flight_delayed</source>
        <extracomment>Predefined template message</extracomment>
        <translation>My flight is delayed. I’ll keep you posted on the new arrival time.</translation>
    </message>
</context>
<context>
    <name>TextEditing</name>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
